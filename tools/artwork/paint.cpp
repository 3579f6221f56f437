// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

// Supplies the colour mixing, reliefs and text placement that the artwork is built from. All of it
// draws through Canvas::FillRect or Font::Draw and keeps no state. The text functions take the top
// of the capital letters as their reference, not the top of the line, and CapitalOffset converts
// between the two for each of them.
uint8_t Channel(Rgb c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); }

// Rows from the top of the line to the top of the capitals.
int CapitalOffset(zendrik::Font& font) {
    // Capitals are taken to be 0.58 of the line height. With a line height of 10 and an ascent of
    // 9, they are 6 tall and start 3 rows down. CentredText uses the same factor, so change both
    // together.
    return font.ascent() - static_cast<int>(std::lround(font.lineHeight() * 0.58));
}

}  // namespace

// Blends each channel on its own: t = 0 gives a, t = 1 gives b. The clamp keeps a t outside that
// range from wrapping around in the byte.
Rgb Mix(Rgb a, Rgb b, double t) {
    const auto mix = [&](int shift) {
        const double v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return zendrik::MakeRgb(mix(16), mix(8), mix(0));
}

void VerticalGradient(Canvas& canvas, const Rect& rect, Rgb top, Rgb bottom) {
    const int rows = rect.height();
    for (int y = 0; y < rows; ++y) {
        // The first row is exactly `top` and the last exactly `bottom`. A single row takes `top`,
        // which avoids a division by zero.
        const double t = rows > 1 ? static_cast<double>(y) / (rows - 1) : 0.0;
        canvas.FillRect({rect.left, rect.top + y, rect.right, rect.top + y + 1}, Mix(top, bottom, t));
    }
}

// The shadow edges are drawn last, so they own the top right and bottom left corners.
void Raised(Canvas& canvas, const Rect& r, Rgb face, Rgb light, Rgb shadow) {
    canvas.FillRect(r, face);
    canvas.FillRect({r.left, r.top, r.right, r.top + 1}, light);
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, light);
    canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, shadow);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, shadow);
}

// Swapping light and shadow makes the same relief look pressed in.
void Sunken(Canvas& canvas, const Rect& r, Rgb face, Rgb light, Rgb shadow) { Raised(canvas, r, face, shadow, light); }

void CentredText(Canvas& canvas, zendrik::Font& font, const Rect& box, std::string_view text, Rgb color) {
    const int capital = static_cast<int>(std::lround(font.lineHeight() * 0.58));
    const int x = box.left + (box.width() - font.TextWidth(text)) / 2;
    // Centres the height of the capitals in the box, so the empty space of the line above and
    // below them does not push the label off the middle.
    const int capTop = box.top + (box.height() - capital) / 2;
    font.Draw(canvas, {x, capTop - CapitalOffset(font)}, text, color);
}

void TextAt(Canvas& canvas, zendrik::Font& font, Point leftTop, std::string_view text, Rgb color) {
    font.Draw(canvas, {leftTop.x, leftTop.y - CapitalOffset(font)}, text, color);
}

void TextEndingAt(Canvas& canvas, zendrik::Font& font, Point rightTop, std::string_view text, Rgb color) {
    TextAt(canvas, font, {rightTop.x - font.TextWidth(text), rightTop.y}, text, color);
}

int SpacedWidth(zendrik::Font& font, std::string_view text, int gap) {
    int width = 0;
    for (const char c : text) width += font.TextWidth(std::string_view(&c, 1)) + gap;
    // The loop adds a gap after every letter, so the last one is taken off again; empty text
    // returns 0 instead of a negative gap.
    return text.empty() ? 0 : width - gap;
}

void SpacedText(Canvas& canvas, zendrik::Font& font, Point leftTop, std::string_view text, int gap, Rgb color) {
    int x = leftTop.x;
    for (const char c : text) {
        const std::string_view letter(&c, 1);
        TextAt(canvas, font, {x, leftTop.y}, letter, color);
        // Advances by the same per-letter widths that SpacedWidth adds up, so text centred with
        // that width lands where expected.
        x += font.TextWidth(letter) + gap;
    }
}

}  // namespace artwork
