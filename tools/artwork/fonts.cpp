/*
 * Reads one bold font file into memory and opens it at four pixel sizes, throwing
 * std::runtime_error when the file cannot be opened or is not accepted as a font.
 */
#include "fonts.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace artwork {

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<zendrik::Font> Load(const std::vector<uint8_t>& file, int size) {
    auto font = zendrik::Font::Load(file, size);
    if (!font) throw std::runtime_error("not a font file");
    return font;
}

}  // namespace

Fonts::Fonts(const std::string& folder) : bold_(ReadFile(folder + "/LiberationSans-Bold.ttf")) {
    // The bytes are already in bold_ here, since member initialisers run before the constructor's
    // body.
    small_ = Load(bold_, 7);
    label_ = Load(bold_, 8);
    large_ = Load(bold_, 10);
    logo_ = Load(bold_, 24);
}

}  // namespace artwork
