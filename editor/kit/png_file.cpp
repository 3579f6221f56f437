// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/png_file.h"

#include <png.h>

#include <bit>
#include <vector>

namespace zendrik {

namespace {

// BGRA in memory is 0xAARRGGBB in a little-endian 32-bit word.
static_assert(std::endian::native == std::endian::little);

// Second half of both reads: the begin call has filled in the size, and this one allocates the
// Image and decodes into it. The format is set before finishing because libpng converts the file's
// pixels to it, whatever they were.
std::optional<Image> FinishRead(png_image& png) {
    png.format = PNG_FORMAT_BGRA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 tells libpng that rows are packed without gaps, as Image keeps them.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<Image> DecodePng(std::span<const uint8_t> bytes) {
    // libpng requires the structure zeroed and its version set before a begin call.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
    return FinishRead(png);
}

std::optional<Image> ReadPngFile(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    return FinishRead(png);
}

namespace {

// The image's rows as libpng takes them: BGRA as it is, or BGR without the alpha.
struct PngSource {
    png_image png{};
    std::vector<uint8_t> rows;
    // Points into the caller's image or into rows, so the image must outlive this object when
    // alpha is kept.
    const void* pixels = nullptr;

    PngSource(const Image& image, bool alpha) {
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
        if (alpha) {
            pixels = image.pixels.data();
            return;
        }
        rows.reserve(image.pixels.size() * 3);
        for (const uint32_t p : image.pixels) {
            // Lowest byte first gives blue, green, red: 0xFF102030 becomes 30 20 10.
            rows.push_back(static_cast<uint8_t>(p));
            rows.push_back(static_cast<uint8_t>(p >> 8));
            rows.push_back(static_cast<uint8_t>(p >> 16));
        }
        pixels = rows.data();
    }
};

}  // namespace

bool WritePngFile(const std::string& path, const Image& image, bool alpha) {
    PngSource source(image, alpha);
    return png_image_write_to_file(&source.png, path.c_str(), 0, source.pixels, 0, nullptr) != 0;
}

std::vector<uint8_t> EncodePng(const Image& image, bool alpha) {
    PngSource source(image, alpha);
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call encodes into the
    // allocated bytes.
    if (png_image_write_to_memory(&source.png, nullptr, &size, 0, source.pixels, 0, nullptr) == 0) return {};
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&source.png, bytes.data(), &size, 0, source.pixels, 0, nullptr) == 0) return {};
    // The second call sets size to the bytes really written, so the vector is trimmed to that.
    bytes.resize(size);
    return bytes;
}

}  // namespace zendrik
