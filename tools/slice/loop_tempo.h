// The loop's bars and tempo: the whole number of bars whose sixteenth grid best
// matches the hits, and the tempo at which that many bars last as long as the
// loop's parts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/slice/hit_detection.h"

namespace zslice {

struct LoopTiming {
    int bars = 1;
    float tempo = 120.0f;
};

struct TimingOverrides {
    std::optional<int> bars;
    std::optional<double> tempo;
};

// `span` is the frames from marker 0 to the wave's end: what one pass plays.
LoopTiming FindTiming(const std::vector<Hit>& hits, int32_t firstMarker, int32_t span, int32_t rate,
                      const TimingOverrides& overrides);

// The tempo, as the record stores it, at which the plug-in's loop length
// trunc(rate × bars × 240 ÷ tempo) is exactly `span` frames.
float TempoForLength(int32_t span, int bars, int32_t rate);

}  // namespace zslice
