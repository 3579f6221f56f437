// What the engine needs from the plug-in around it.
#pragma once

namespace zendrik {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    virtual void RequestUpdate() = 0;
    // The host's tempo in beats per minute; false when the host gives no time info.
    virtual bool HostTempo(double& bpm) = 0;
    // Asks the host for its rate; the answer arrives, if at all, through the stored rate.
    virtual void UpdateSampleRate() = 0;
    virtual float SampleRate() const = 0;
    // Groove 0 was derived again from the markers (the info line names it).
    virtual void GrooveDerivedFromMarkers() = 0;
};

}  // namespace zendrik
