// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet.h"

namespace artwork {

using zendrik::Image;

// Allocates a pixel buffer of the scaled size and lets a canvas draw straight into it. The buffer
// must be built before the canvas and never resized, since the canvas is given its address.
// Finished pixels are copied out with alpha added.
Sheet::Sheet(int width, int height, zendrik::Rgb fill, int scale)
    : width_(width * scale),
      height_(height * scale),
      pixels_(static_cast<size_t>(width_) * height_, fill),
      canvas_(zendrik::Surface{pixels_.data(), width_, height_}, nullptr, scale) {}

Image Sheet::Opaque() const {
    Image image(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) image.pixels[i] = 0xFF000000u | pixels_[i];
    return image;
}

Image Sheet::WithTransparency() const {
    Image image(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        image.pixels[i] = pixels_[i] == kTransparent ? 0u : 0xFF000000u | pixels_[i];
    }
    return image;
}

StripSheet::StripSheet(int width, int height, int count, zendrik::Rgb fill, int scale)
    : width_(width), height_(height), sheet_(width * count, height, fill, scale) {}

zendrik::Canvas StripSheet::Cell(int index) {
    // Counted in logical pixels, so the scale is left to the canvas.
    return sheet_.canvas().Area(zendrik::RectAt(index * width_, 0, width_, height_));
}

}  // namespace artwork
