// SPDX-License-Identifier: GPL-3.0-or-later
// Groove 0: how far each marker lies from its place on an even grid, in 1/240
// of a part. Also what a saved groove file holds.
#pragma once

#include <cstdint>

#include "engine/effect_program.h"

namespace zendrik {

inline constexpr int kGrooveEntries = 64;

// [ui]
void DeriveGrooveOffsets(const int32_t (&markers)[kMarkerCount], int32_t partCount, int8_t (&offsets)[kGrooveEntries]);

}  // namespace zendrik
