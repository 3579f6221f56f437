// SPDX-License-Identifier: GPL-3.0-or-later
// Where the loop's highs gain new partials: the rise of its short-time
// spectrum above 6 kHz, band by band and in log level. A soft hat struck while a
// louder one still rings adds little energy but brightens bins the tail has
// already lost.
#pragma once

#include <cstdint>
#include <vector>

namespace zslice {

// Frames where the highs' spectrum rises well above its local median, in
// rising order, no two nearer than `gapFrames`.
std::vector<int32_t> HighFluxOnsets(const std::vector<float>& mono, int32_t rate, int32_t gapFrames);

}  // namespace zslice
