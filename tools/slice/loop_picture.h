// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the sliced loop: its waveform, the bar and beat lines, the
// markers with their part numbers, and under each part how far its hit lies
// from the part's even place on the grid, which the groove makes up.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/slice/loop_file.h"
#include "tools/slice/loop_tempo.h"

namespace zslice {

// The PNG file's bytes. Throws SliceError when it cannot be made.
std::vector<uint8_t> PictureBytes(const LoopFile& loop, const std::vector<int32_t>& markers, const LoopTiming& timing);

}  // namespace zslice
