// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_font.h"

#include <cstring>

namespace artwork {

namespace {

// Draws short labels from a table of bitmap glyphs written as strings, and measures them without
// drawing. Both operations walk the text the same way: they look each character up, advance by the
// glyph's width plus one blank column, and pass over characters the table lacks. The letters in
// the table are capitals only, so lower-case text takes no space and leaves no mark. Measuring and
// drawing must keep the same advance, or text placed by its measured width would be off.
struct PixelGlyph {
    char code;
    const char* rows[5];  // '#' set; the row length is the glyph's width
};

constexpr PixelGlyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#", "##", ".#", ".#", ".#"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"#", "#", "#", "#", "#"}},           {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {' ', {"..", "..", "..", "..", ".."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'.', {".", ".", ".", ".", "#"}},
};

const PixelGlyph* Find(char code) {
    for (const PixelGlyph& g : kGlyphs) {
        if (g.code == code) return &g;
    }
    return nullptr;
}

// The first row stands for all five: the drawing loop indexes the other rows up to this width, so
// the rows of a glyph must be equally long.
int Width(const PixelGlyph& g) { return static_cast<int>(std::strlen(g.rows[0])); }

}  // namespace

int PixelTextWidth(std::string_view text) {
    int width = 0;
    for (const char c : text) {
        if (const PixelGlyph* g = Find(c)) width += Width(*g) + 1;
    }
    // Takes off the gap after the last glyph: "10" adds 3 + 4 and gives 6. Text without a known
    // glyph gives 0, not -1.
    return width > 0 ? width - 1 : 0;
}

void DrawPixelText(zendrik::Canvas& canvas, zendrik::Point at, std::string_view text, zendrik::Rgb color) {
    int x = at.x;
    for (const char c : text) {
        const PixelGlyph* g = Find(c);
        if (!g) continue;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < Width(*g); ++col) {
                if (g->rows[row][col] == '#') canvas.FillRect(zendrik::RectAt(x + col, at.y + row, 1, 1), color);
            }
        }
        x += Width(*g) + 1;
    }
}

}  // namespace artwork
