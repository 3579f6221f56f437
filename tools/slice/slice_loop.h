// SPDX-License-Identifier: GPL-3.0-or-later
// One loop from its file to the files it gives: hits, parts, timing, and the
// marks file, preset, slices, MIDI file and picture the options ask for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/slice/hit_detection.h"
#include "tools/slice/loop_tempo.h"
#include "tools/slice/options.h"
#include "tools/slice/output_files.h"

namespace zslice {

// Where a loop's files go besides its marks file; empty: not wanted.
struct LoopTargets {
    std::string preset;
    std::string slicesFolder;
    std::string midi;
    std::string picture;
};

struct SlicedLoop {
    int32_t frames = 0;
    int32_t rate = 0;
    std::vector<Hit> hits;
    std::vector<int32_t> markers;  // parts + 1, the last at the wave's end
    LoopTiming timing;
    int32_t presetMiss = 0;  // frames: how far the preset plays a part from its marker at most
    OutputPlan plan{false};
};

// Throws SliceError.
SlicedLoop SliceLoop(const std::string& path, const Options& options, const LoopTargets& targets);

}  // namespace zslice
