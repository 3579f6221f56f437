// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's colours, as 0x00RRGGBB. Panels draw with these and no others.
#pragma once

#include <cstdint>

namespace zendrik {

using Rgb = uint32_t;

constexpr Rgb MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}

inline constexpr Rgb kColDim = MakeRgb(0, 96, 96);
inline constexpr Rgb kColBright = MakeRgb(0, 192, 192);
inline constexpr Rgb kColBarEven = MakeRgb(0, 80, 80);
inline constexpr Rgb kColBarOdd = MakeRgb(0, 128, 128);
inline constexpr Rgb kBlack = MakeRgb(0, 0, 0);
inline constexpr Rgb kAqua = MakeRgb(0, 255, 255);
inline constexpr Rgb kYellow = MakeRgb(255, 255, 0);
inline constexpr Rgb kLime = MakeRgb(0, 255, 0);

}  // namespace zendrik
