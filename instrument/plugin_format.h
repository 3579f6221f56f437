// SPDX-License-Identifier: GPL-3.0-or-later
// What the instrument core needs of the plug-in format that wraps it: the
// host's tempo, rate and vendor, the editor's refresh request, and the pause
// around a preset load. The audio thread calls the [any] ones from inside a
// block, so they never throw, allocate or block.
#pragma once

#include <string>

namespace zendrik {

class PluginFormat {
public:
    virtual ~PluginFormat() = default;
    // [any] The host's tempo in beats per minute; false when the host gives no time info.
    virtual bool HostTempo(double& bpm) noexcept = 0;
    // [any] Asks the host for its rate; the answer arrives, if at all, through the stored rate.
    virtual void UpdateSampleRate() noexcept = 0;
    // [any]
    virtual float SampleRate() const noexcept = 0;
    // [any] Asks for an editor refresh at the next idle; never blocks.
    virtual void RequestUpdate() noexcept = 0;
    // [ui] The host's vendor string as it answered it ("Steinberg", ...); empty when it has none.
    virtual std::string HostVendor() const = 0;
    // [ui] Processing paused and resumed, as a preset load asks.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

}  // namespace zendrik
