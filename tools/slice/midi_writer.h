// SPDX-License-Identifier: GPL-3.0-or-later
// A Standard MIDI File of the loop's groove: one note per part at its start
// (notes 36 up in time order), held until the next part, at the loop's tempo,
// which the file states; times count from the start of the wave.
#pragma once

#include <cstdint>
#include <vector>

namespace zslice {

std::vector<uint8_t> MidiFileBytes(const std::vector<int32_t>& markers, int32_t rate, float tempo);

}  // namespace zslice
