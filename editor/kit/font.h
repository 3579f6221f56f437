// Text through FreeType from a font file held in memory. Texts are 8-bit:
// valid UTF-8 is shown as such, any other byte as its Latin-1 character.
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
    static std::unique_ptr<Font> Load(std::span<const uint8_t> file, int pixelHeight);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int TextWidth(std::string_view text);
    // From the top of the line to the baseline, and the whole line's height.
    int ascent() const { return ascent_; }
    int lineHeight() const { return lineHeight_; }
    // The line's top-left at `at`; the background stays where no glyph covers it.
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

    explicit Font(std::unique_ptr<Handles> handles);
    const Glyph& GlyphOf(char32_t code);

    std::unique_ptr<Handles> handles_;
    std::map<char32_t, Glyph> glyphs_;
    int ascent_ = 0;
    int lineHeight_ = 0;
};

// The code points of an 8-bit text: UTF-8 where it is valid, Latin-1 elsewhere.
std::vector<char32_t> CodePoints(std::string_view text);

}  // namespace zendrik
