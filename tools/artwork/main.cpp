// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the face and its image lists into PNG files, at scale 1 ("name.png")
// and at scale 2 ("name@2x.png", the same drawing at twice the size):
//   zendrik-artwork FONT_FOLDER OUTPUT_FOLDER
#include <cstdio>
#include <exception>
#include <string>

#include "background.h"
#include "editor/face/artwork_lists.h"
#include "editor/kit/png_file.h"
#include "lists.h"

namespace {

bool Write(const std::string& folder, std::string_view name, int scale, const zendrik::Image& image, bool alpha) {
    const std::string path = folder + "/" + zendrik::ArtworkFileName(name, scale);
    if (zendrik::WritePngFile(path, image, alpha)) return true;
    std::fprintf(stderr, "zendrik-artwork: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zendrik-artwork FONT_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        bool written = true;
        for (const int scale : {1, 2}) {
            artwork::Fonts fonts(argv[1], scale);
            written = Write(argv[2], zendrik::kBackgroundName, scale, artwork::DrawBackground(fonts), false) && written;
            for (size_t i = 0; i < zendrik::kListShapes.size(); ++i) {
                const auto list = static_cast<zendrik::List>(i);
                written = Write(argv[2], zendrik::kListShapes[i].name, scale, artwork::DrawList(list, fonts), true) &&
                          written;
            }
        }
        return written ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zendrik-artwork: %s\n", e.what());
        return 1;
    }
}
