// SPDX-License-Identifier: GPL-3.0-or-later
// Turns MIDI messages into start, retrigger and stop requests on the keys'
// Voices, whatever plug-in format delivered them. [audio] One pass over a
// block's messages, then Finish; no allocation, no calls out but the
// engine host's update request.
#pragma once

#include <cstdint>

#include "engine/beat_engine.h"
#include "engine/engine_host.h"

namespace zendrik {

class MidiIntake {
public:
    MidiIntake(BeatEngine& engine, EngineHost& host) noexcept : engine_(engine), host_(host) {}

    // [audio] One short message (status and two data bytes) at a frame offset into the coming block.
    void Take(uint8_t status, uint8_t data1, uint8_t data2, int32_t deltaFrames) noexcept;
    // [audio] An all-notes-off of the list acts after every note of it; the editor is asked to refresh.
    void Finish() noexcept;

private:
    BeatEngine& engine_;
    EngineHost& host_;
    bool allNotesOff_ = false;
};

}  // namespace zendrik
