// SPDX-License-Identifier: GPL-3.0-or-later
// The loop's span, bars and tempo. The file is the loop, unless its first hit
// alone makes it a whole number of bars at a whole-number tempo (a loop that
// opens with silence); the bar count is the one whose sixteenth grid best
// matches the hits, and the tempo the one at which that many bars last exactly
// as long as the span, a whole number where the span allows one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/slice/hit_detection.h"

namespace zslice {

struct LoopTiming {
    int32_t start = 0;  // marker 0: the file's start or its first hit
    int bars = 1;
    float tempo = 120.0f;
};

struct TimingOverrides {
    std::optional<int> bars;
    std::optional<double> tempo;
};

// `frames`: the whole wave. --bars and --tempo are always obeyed.
LoopTiming FindTiming(const std::vector<Hit>& hits, int32_t frames, int32_t rate, const TimingOverrides& overrides);

// The tempo, as the record stores it, at which the plug-in's loop length
// trunc(rate × bars × 240 ÷ tempo) is exactly `span` frames.
float TempoForLength(int32_t span, int bars, int32_t rate);

}  // namespace zslice
