// SPDX-License-Identifier: GPL-3.0-or-later
// From the hits to the parts: which hits start parts, and where exactly each
// marker lies, so that key 36 of the preset plays the loop back as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/slice/hit_detection.h"
#include "tools/slice/loop_tempo.h"

namespace zslice {

inline constexpr int kFewestParts = 4;
inline constexpr int kMostParts = 16;

// The markers, parts + 1: marker 0 at the loop's start, then one hit per part,
// the last at the wave's end. The groove moves a part
// by half a part at most, so each part's hit is taken from within that reach
// of its even place: without `parts`, as many parts as can be placed so, at
// most 16; where no such choice exists, the strongest hits. Throws SliceError
// when fewer hits were found than parts are wanted.
//
// With `snap` each marker moves, at most 2 ms back or 1 ms on and never past
// the marker before it, onto the frame the plug-in plays its part closest to:
// one the groove reaches exactly where there is one, the quietest of them.
std::vector<int32_t> CutLoop(const std::vector<Hit>& hits, const LoopTiming& timing, const std::vector<float>& left,
                             const std::vector<float>& right, int32_t rate, std::optional<int> parts, bool snap);

}  // namespace zslice
