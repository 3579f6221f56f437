// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/headless_window.h"

#include "editor/kit/png_file.h"

namespace zendrik {

// Copies the back buffer into an Image and writes that without alpha; the copy expects rows to
// adjoin in memory.
bool HeadlessWindow::WritePng(const std::string& path) const {
    Image image(buffer_.width, buffer_.height);
    image.pixels.assign(buffer_.pixels, buffer_.pixels + image.pixels.size());
    return WritePngFile(path, image, false);
}

}  // namespace zendrik
