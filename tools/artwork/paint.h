// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing recipes the artwork is built from.
#pragma once

#include <string_view>

#include "editor/kit/canvas.h"
#include "editor/kit/font.h"

namespace artwork {

using zendrik::Canvas;
using zendrik::Point;
using zendrik::Rect;
using zendrik::Rgb;

Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
void VerticalGradient(Canvas& canvas, const Rect& rect, Rgb top, Rgb bottom);
// A raised face: light top and left edges, dark bottom and right edges.
void Raised(Canvas& canvas, const Rect& rect, Rgb face, Rgb light, Rgb shadow);
// A recess: dark top and left edges, light bottom and right edges.
void Sunken(Canvas& canvas, const Rect& rect, Rgb face, Rgb light, Rgb shadow);
// Text centred in `box` (vertically by the font's capital height).
void CentredText(Canvas& canvas, zendrik::Font& font, const Rect& box, std::string_view text, Rgb color);
// Text whose capitals start at `top`, left-aligned or ending at x.
void TextAt(Canvas& canvas, zendrik::Font& font, Point leftTop, std::string_view text, Rgb color);
void TextEndingAt(Canvas& canvas, zendrik::Font& font, Point rightTop, std::string_view text, Rgb color);
// Letters spaced apart by `gap` extra pixels.
void SpacedText(Canvas& canvas, zendrik::Font& font, Point leftTop, std::string_view text, int gap, Rgb color);
int SpacedWidth(zendrik::Font& font, std::string_view text, int gap);

}  // namespace artwork
