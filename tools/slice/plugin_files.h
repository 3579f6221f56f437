// SPDX-License-Identifier: GPL-3.0-or-later
// The files the plug-in reads: the marks file beside the loop and a preset
// that plays the loop in time on every key.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/slice/loop_file.h"
#include "tools/slice/loop_tempo.h"

namespace zslice {

// 17 markers, the last ones at the wave's end, as the marks editor saves them.
std::vector<uint8_t> MarksFileBytes(const std::vector<int32_t>& markers);

// A 15056-byte record: the loop's absolute path, the program named after the
// loop, its markers, parts, bars and tempo, the default patterns (key by key
// the parts in order, every part on its own grid step) and groove 0 at full
// strength, which moves each step onto its part's hit.
std::vector<uint8_t> PresetBytes(const LoopFile& loop, const std::vector<int32_t>& markers, const LoopTiming& timing);

// How far, in frames at the loop's rate, the preset's grid puts a part from its
// marker at most: the groove moves a step by half a part at most, so a hit
// further from its even place cannot be reached.
int32_t LargestGridMiss(const std::vector<uint8_t>& preset, int32_t rate);

}  // namespace zslice
