// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace zendrik {

// Draws and measures text with glyphs that FreeType renders from a font held in memory. TextWidth
// and Draw both split the text with CodePoints and fetch each glyph through GlyphOf, which renders
// a code on its first use and keeps it in glyphs_ from then on. Stored measures are device pixels,
// and scale_ converts them at the public edge. Load must set the pixel size before it constructs
// the Font, because the constructor reads the sized metrics.
struct Font::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles() {
        // The face goes first: FT_Done_FreeType also destroys the library's faces, so the reverse
        // order would free the face twice.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Rounds 26.6 fixed point to the nearest pixel, 32 being half of 64: 90 units give 122 >> 6 = 1,
// and 96 give 128 >> 6 = 2.
int Pixels(FT_Pos units26_6) { return static_cast<int>((units26_6 + 32) >> 6); }

// Length of the UTF-8 sequence that starts at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. ASCII also ends in
    // the 0 branch, and CodePoints then keeps the byte as its own code.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, so the loop below cannot read
    // past it.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    return length;
}

}  // namespace

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> codes;
    for (size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const size_t length = Utf8Length(text, i, code);
        if (length == 0) {
            // The cast keeps bytes from 0x80 up in 0..255 where char is signed. Only one byte is
            // consumed, so the next one may still start a valid sequence.
            codes.push_back(static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            codes.push_back(code);
            i += length;
        }
    }
    return codes;
}

std::unique_ptr<Font> Font::Load(std::span<const uint8_t> file, int pixelHeight, int scale) {
    auto handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&handles->library) != 0) return nullptr;
    if (FT_New_Memory_Face(handles->library, file.data(), static_cast<FT_Long>(file.size()), 0, &handles->face) != 0) {
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(handles->face, 0, static_cast<FT_UInt>(pixelHeight * scale)) != 0) return nullptr;
    return std::unique_ptr<Font>(new Font(std::move(handles), scale));
}

Font::Font(std::unique_ptr<Handles> handles, int scale) : handles_(std::move(handles)), scale_(scale) {
    const FT_Size_Metrics& metrics = handles_->face->size->metrics;
    ascent_ = Pixels(metrics.ascender);
    // The descender is negative below the baseline, so subtracting adds it: 12 and -3 make 15.
    lineHeight_ = ascent_ - Pixels(metrics.descender);
}

Font::~Font() = default;

const Font::Glyph& Font::GlyphOf(char32_t code) {
    if (auto found = glyphs_.find(code); found != glyphs_.end()) return found->second;
    // The empty glyph is stored before rendering, so a code that fails stays cached with no
    // advance and is not tried again. References into the map survive later insertions.
    Glyph& glyph = glyphs_[code];
    FT_Face face = handles_->face;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.advance = Pixels(face->glyph->advance.x);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            // FreeType reuses its glyph slot on the next load, hence the copy. Its rows are pitch
            // bytes apart; the copy is packed, so Draw passes the width as the stride.
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x];
        }
    }
    return glyph;
}

int Font::TextWidth(std::string_view text) {
    int width = 0;
    for (const char32_t code : CodePoints(text)) width += GlyphOf(code).advance;
    return (width + scale_ - 1) / scale_;
}

void Font::Draw(Canvas& canvas, Point at, std::string_view text, Rgb color) {
    int x = at.x * scale_;
    const int baseline = at.y * scale_ + ascent_;
    for (const char32_t code : CodePoints(text)) {
        const Glyph& glyph = GlyphOf(code);
        // A glyph without pixels, such as a space, still moves the pen below.
        if (!glyph.coverage.empty()) {
            canvas.BlendCoverage({x + glyph.left, baseline - glyph.top}, glyph.coverage.data(), glyph.width,
                                 glyph.height, glyph.width, color);
        }
        x += glyph.advance;
    }
}

}  // namespace zendrik
