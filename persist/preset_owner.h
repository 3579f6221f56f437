// SPDX-License-Identifier: GPL-3.0-or-later
// What loading a preset needs of the plug-in instance around the engine.
#pragma once

#include "engine/beat_engine.h"
#include "persist/display_texts.h"

namespace zendrik {

class PresetOwner {
public:
    virtual ~PresetOwner() = default;
    virtual BeatEngine& engine() = 0;
    virtual DisplayTexts& displayTexts() = 0;
    virtual bool& fixedWaveMode() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void RequestUpdate() = 0;
};

}  // namespace zendrik
