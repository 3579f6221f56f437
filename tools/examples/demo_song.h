// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's MIDI file: which key plays in which bar, at 120 BPM.
#pragma once

#include <cstdint>
#include <vector>

namespace examples {

// A Standard MIDI File, format 1: a tempo track and a track of notes.
std::vector<uint8_t> DemoMidiFile();

}  // namespace examples
