// SPDX-License-Identifier: GPL-3.0-or-later
// The face's pictures, decoded from the embedded PNG files once for every
// editor of the process. Scale 2 has its own files ("name@2x.png"), drawn by
// the generator at twice the size.
#pragma once

#include <array>
#include <memory>

#include "editor/face/artwork_lists.h"
#include "editor/kit/font.h"
#include "editor/kit/image.h"
#include "editor/kit/image_list.h"

namespace zendrik {

struct Artwork {
    Image background;
    std::array<ImageList, kListShapes.size()> lists;

    const ImageList& list(List which) const { return lists[static_cast<size_t>(which)]; }
};

// The artwork of scale 1 or 2; null when an embedded file is missing or damaged.
// User-interface thread only.
const Artwork* TheArtwork(int scale = 1);
// The info line's font: Liberation Sans, 11 logical pixels (Arial of height -11).
std::unique_ptr<Font> LoadInfoLineFont(int scale = 1);

}  // namespace zendrik
