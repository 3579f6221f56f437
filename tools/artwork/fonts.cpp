// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace artwork {

namespace {

// Reads one bold font file into memory and loads it at four sizes, throwing std::runtime_error
// when the file cannot be opened or is not accepted as a font.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<zendrik::Font> Load(const std::vector<uint8_t>& file, int size, int scale) {
    auto font = zendrik::Font::Load(file, size, scale);
    if (!font) throw std::runtime_error("not a font file");
    return font;
}

}  // namespace

// The initialiser list fills bold_ before the body runs, so the four loads share a single read of
// the file.
Fonts::Fonts(const std::string& folder, int scale)
    : scale_(scale), bold_(ReadFile(folder + "/LiberationSans-Bold.ttf")) {
    small_ = Load(bold_, 7, scale);
    label_ = Load(bold_, 8, scale);
    large_ = Load(bold_, 10, scale);
    logo_ = Load(bold_, 24, scale);
}

}  // namespace artwork
