// SPDX-License-Identifier: GPL-3.0-or-later
// What the voices read: the loop's samples, published as one immutable view
// so that start, end and channel distance always belong together.
#pragma once

#include <cstdint>

namespace zendrik {

struct LoopSamples {
    const float* start;     // first left-channel sample
    int64_t last;           // index of the last sample playback reaches; start[last + 1] is readable
    int64_t channelOffset;  // from a left sample to its right sample; 0 for mono
};

}  // namespace zendrik
