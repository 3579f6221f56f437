// SPDX-License-Identifier: GPL-3.0-or-later
// The outline fonts the artwork is lettered with, read from the font folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/kit/font.h"

namespace artwork {

class Fonts {
public:
    // Throws std::runtime_error when a font file is missing or unreadable. The fonts
    // render at `scale` (1 or 2) device pixels per logical pixel.
    Fonts(const std::string& folder, int scale);

    int scale() const { return scale_; }
    zendrik::Font& small() { return *small_; }  // 7 px bold: captions
    zendrik::Font& label() { return *label_; }  // 8 px bold: buttons and cells
    zendrik::Font& large() { return *large_; }  // 10 px bold: headings
    zendrik::Font& logo() { return *logo_; }    // 24 px bold: the name

private:
    int scale_;
    std::vector<uint8_t> bold_;
    std::unique_ptr<zendrik::Font> small_, label_, large_, logo_;
};

}  // namespace artwork
