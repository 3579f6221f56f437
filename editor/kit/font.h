// SPDX-License-Identifier: GPL-3.0-or-later
// Text through FreeType from a font file held in memory. Texts are 8-bit:
// valid UTF-8 is shown as such, any other byte as its Latin-1 character.
// A font for scale 2 renders its glyphs at twice the size, so text stays
// sharp; its measures are logical pixels, its glyphs are placed in device ones.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "editor/kit/canvas.h"

namespace zendrik {

class Font {
public:
    // Null when the bytes are no font FreeType can read. The bytes must outlive the font.
    // `pixelHeight` is logical; the glyphs are rendered at pixelHeight × scale.
    static std::unique_ptr<Font> Load(std::span<const uint8_t> file, int pixelHeight, int scale = 1);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Logical pixels, rounded up.
    int TextWidth(std::string_view text);
    // From the top of the line to the baseline, and the whole line's height, in logical pixels (rounded).
    int ascent() const { return (ascent_ + scale_ / 2) / scale_; }
    int lineHeight() const { return (lineHeight_ + scale_ / 2) / scale_; }
    // The line's top-left at `at` (logical) on a canvas of the font's scale; the
    // background stays where no glyph covers it.
    void Draw(Canvas& canvas, Point at, std::string_view text, Rgb color);

private:
    struct Glyph {
        int left = 0;  // from the pen position to the bitmap
        int top = 0;   // from the baseline up to the bitmap's first row
        int width = 0;
        int height = 0;
        int advance = 0;
        std::vector<uint8_t> coverage;
    };
    struct Handles;

    Font(std::unique_ptr<Handles> handles, int scale);
    const Glyph& GlyphOf(char32_t code);

    std::unique_ptr<Handles> handles_;
    std::map<char32_t, Glyph> glyphs_;
    int scale_;
    int ascent_ = 0;  // device pixels, as is lineHeight_
    int lineHeight_ = 0;
};

// The code points of an 8-bit text: UTF-8 where it is valid, Latin-1 elsewhere.
std::vector<char32_t> CodePoints(std::string_view text);

}  // namespace zendrik
