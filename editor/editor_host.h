// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor knows of the plug-in instance it edits. The instrument core
// (instrument/instrument.h) implements it; tests may give a small fake. [ui]
// throughout: the editor calls it only on the host's user-interface thread.
#pragma once

#include <string>

#include "engine/effect_program.h"
#include "persist/preset_owner.h"

namespace zendrik {

class EditorHost : public PresetOwner {
public:
    // The one Beat record the editor shows and edits.
    virtual EffectProgram& record() = 0;
    // The host's tempo in beats per minute; false when the host gives no time info.
    virtual bool HostTempo(double& bpm) = 0;
    // The host's vendor string as it answered it ("Steinberg", ...).
    virtual std::string HostVendor() const = 0;
};

}  // namespace zendrik
