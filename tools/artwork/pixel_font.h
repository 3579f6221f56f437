// SPDX-License-Identifier: GPL-3.0-or-later
// A hand-drawn 3 × 5 pixel font for the labels too small for outline fonts
// (part and marker numbers, groove names, the ruler). '1' and 'I' are
// narrower, so that two-digit numbers fit six pixels.
#pragma once

#include <string_view>

#include "editor/kit/canvas.h"

namespace artwork {

int PixelTextWidth(std::string_view text);
// Top-left at `at`; glyph rows 0..4.
void DrawPixelText(zendrik::Canvas& canvas, zendrik::Point at, std::string_view text, zendrik::Rgb color);

}  // namespace artwork
