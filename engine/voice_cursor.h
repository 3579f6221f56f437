// SPDX-License-Identifier: GPL-3.0-or-later
// How a Voice's read cursor moves through the loop. The renderer and the chain
// planner both move it with these, so that their positions agree to the bit.
#pragma once

#include <cmath>
#include <cstdint>

namespace zendrik {

// Read frames per output frame beyond which no pitch or glide makes sense.
inline constexpr float kMaxSpeed = 1.0e6f;

struct Cursor {
    int64_t pos;
    float frac;
};

// A note that runs past the loop's last sample goes on at the first one, one
// that runs backwards past the first goes on at the last.
inline int64_t Wrapped(int64_t pos, int64_t last) { return pos >= last ? 0 : pos < 0 ? last : pos; }

// Speeds start within kMaxSpeed and glide by at most kMaxSpeed per frame for at
// most 2^31 frames, so k always fits 64 bits and positions are only ever
// wrapped. A 32-bit target converts 64-bit integers through the x87 unit; there
// k nearly always fits 32 bits, whose conversions are single SSE2 instructions
// with the same result.
inline void Advance(Cursor& c, float speed) {
    const double x = static_cast<double>(speed) + c.frac;
    if constexpr (sizeof(void*) < sizeof(int64_t)) {
        if (std::fabs(x) < 2147483648.0) {
            const auto k = static_cast<int32_t>(x);
            c.frac = static_cast<float>(x - static_cast<double>(k));
            c.pos += k;
            return;
        }
    }
    const auto k = static_cast<int64_t>(x);
    c.frac = static_cast<float>(x - static_cast<double>(k));
    c.pos += k;
}

// With a whole-number speed, no glide, and a fraction that cannot change sign,
// every advance moves by exactly that many frames and keeps the fraction: the
// same result as Advance, without its chain of conversions.
inline bool AdvancesByWholeFrames(float speed, float speedDelta, float frac) {
    if (speedDelta != 0.0f || !(std::fabs(speed) <= kMaxSpeed) || speed != std::trunc(speed)) return false;
    return frac == 0.0f || speed == 0.0f || (frac > 0.0f) == (speed > 0.0f);
}

}  // namespace zendrik
