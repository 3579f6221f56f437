// SPDX-License-Identifier: GPL-3.0-or-later
// A row of equal-sized images kept side by side in one picture; image i is
// the i-th cell from the left. A list for scale 2 holds its images at twice
// the size; its measures stay logical.
#pragma once

#include "editor/kit/canvas.h"
#include "editor/kit/image.h"

namespace zendrik {

class ImageList {
public:
    ImageList() = default;
    // The strip is cut into cells of (width × height) × scale; cells beyond its width do not exist.
    ImageList(Image strip, int width, int height, int scale = 1);

    int count() const { return count_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const Image& strip() const { return strip_; }

    // Image i with its top-left at `at`; an index outside the list draws nothing.
    void Draw(Canvas& canvas, int index, Point at) const;

private:
    Image strip_;
    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
};

}  // namespace zendrik
