// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a back buffer drawn since the last copy to the screen, kept as
// a few rectangles so that only those are copied.
#pragma once

#include <vector>

#include "editor/kit/geometry.h"

namespace zendrik {

class DamageList {
public:
    void Add(const Rect& rect);
    // The rectangles gathered so far; the list is empty afterwards.
    std::vector<Rect> Take();
    bool empty() const { return rects_.empty(); }

private:
    // Beyond this many separate rectangles one covering rectangle is cheaper.
    static constexpr size_t kMaxRects = 16;
    std::vector<Rect> rects_;
};

}  // namespace zendrik
