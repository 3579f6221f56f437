// SPDX-License-Identifier: GPL-3.0-or-later
// A picture being drawn: a back buffer with a canvas over it, turned into an
// opaque image or one whose key colour becomes transparent. At scale 2 the
// canvas draws logical pixels of 2 × 2 and the images are twice the size.
#pragma once

#include <vector>

#include "editor/kit/canvas.h"
#include "editor/kit/image.h"

namespace artwork {

// Never used by the artwork itself, so it can mark transparent pixels.
inline constexpr zendrik::Rgb kTransparent = zendrik::MakeRgb(255, 0, 255);

class Sheet {
public:
    Sheet(int width, int height, zendrik::Rgb fill, int scale);
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    zendrik::Canvas& canvas() { return canvas_; }
    zendrik::Image Opaque() const;
    zendrik::Image WithTransparency() const;  // kTransparent pixels get alpha 0

private:
    int width_;  // device pixels, as is height_
    int height_;
    std::vector<uint32_t> pixels_;
    zendrik::Canvas canvas_;
};

// Cells drawn one by one into a strip of `count` images of width × height.
class StripSheet {
public:
    StripSheet(int width, int height, int count, zendrik::Rgb fill, int scale);
    zendrik::Canvas Cell(int index);
    Sheet& sheet() { return sheet_; }

private:
    int width_;
    int height_;
    Sheet sheet_;
};

}  // namespace artwork
