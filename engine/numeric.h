// SPDX-License-Identifier: GPL-3.0-or-later
// [any] Conversions that the record's arithmetic needs, safe for any input.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/effect_program.h"

namespace zendrik {

// Truncates toward zero; out-of-range values saturate and NaN gives 0.
inline int32_t TruncToInt32(double x) noexcept {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

inline int32_t ClampParts(int32_t n) noexcept { return n < kMinParts ? kMinParts : n > kMaxParts ? kMaxParts : n; }

}  // namespace zendrik
