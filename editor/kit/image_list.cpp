// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/image_list.h"

#include <utility>

namespace zendrik {

// Cuts a strip into equal cells and draws one by index; the count is 0 when the width is not
// positive or the strip is lower than one scaled cell.
ImageList::ImageList(Image strip, int width, int height, int scale)
    : strip_(std::move(strip)),
      width_(width),
      height_(height),
      count_(width > 0 && strip_.height >= height * scale ? strip_.width / (width * scale) : 0) {}

void ImageList::Draw(Canvas& canvas, int index, Point at) const {
    if (index < 0 || index >= count_) return;
    canvas.DrawImage(strip_, RectAt(index * width_, 0, width_, height_), at);
}

}  // namespace zendrik
