// SPDX-License-Identifier: GPL-3.0-or-later
// The host's event list handed to the MIDI intake. [audio] One pass, no allocation.
#include "host/my_plug.h"

namespace zendrik {

int32_t MyPlug::processEvents(vst2::VstEvents* events) noexcept {
    MidiIntake intake = instrument_->Midi();
    vst2::VstEvent* const* list = events->events;  // numEvents entries, past the declared two
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const vst2::VstEvent* event = list[i];
        if (!event || event->type != vst2::kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
        intake.Take(static_cast<uint8_t>(midi->midiData[0]), static_cast<uint8_t>(midi->midiData[1]),
                    static_cast<uint8_t>(midi->midiData[2]), midi->deltaFrames);
    }
    intake.Finish();
    return 1;
}

}  // namespace zendrik
