// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the hits of a loop, where its bright energy rises, each placed at the
// start of its attack, and how strong each one is. Made for drums, and free
// of any library, so that the plug-in itself could use it.
#pragma once

#include <cstdint>
#include <vector>

namespace zslice {

struct Hit {
    int32_t frame;      // where the hit begins
    float strength;     // how much louder the loop gets at the hit
    float body = 0.0f;  // how much louder its lows get: the weight of a kick or a snare
};

struct DetectionSettings {
    double sensitivity = 0.7;  // 0 to 1: higher finds quieter hits
    double minimumGapMs = 40.0;
};

// `mono` is the loop's mix of its channels; hits in rising order.
std::vector<Hit> DetectHits(const std::vector<float>& mono, int32_t rate, const DetectionSettings& settings);

}  // namespace zslice
