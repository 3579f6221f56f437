// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine needs from the plug-in around it. The audio thread calls
// them from inside a block, so they never throw, allocate or block.
#pragma once

namespace zendrik {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // [any] Asks for an editor refresh at the next idle.
    virtual void RequestUpdate() noexcept = 0;
    // [any] The host's tempo in beats per minute; false when the host gives no time info.
    virtual bool HostTempo(double& bpm) noexcept = 0;
    // [any] Asks the host for its rate; the answer arrives, if at all, through the stored rate.
    virtual void UpdateSampleRate() noexcept = 0;
    // [any]
    virtual float SampleRate() const noexcept = 0;
};

}  // namespace zendrik
