// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/damage_list.h"

namespace zendrik {

namespace {

bool Touch(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void DamageList::Add(const Rect& rect) {
    if (rect.empty()) return;
    Rect merged = rect;
    // Swallow every rectangle the new one touches, so the list stays disjoint-ish and short.
    for (size_t i = 0; i < rects_.size();) {
        if (Touch(rects_[i], merged)) {
            merged = Union(merged, rects_[i]);
            rects_[i] = rects_.back();
            rects_.pop_back();
            // The grown rectangle may now touch entries already passed, so the search restarts;
            // each restart follows a removal, so it ends.
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(merged);
    if (rects_.size() > kMaxRects) {
        // Starts empty, which Union ignores.
        Rect all;
        for (const Rect& r : rects_) all = Union(all, r);
        rects_.assign(1, all);
    }
}

std::vector<Rect> DamageList::Take() {
    std::vector<Rect> taken;
    taken.swap(rects_);
    return taken;
}

}  // namespace zendrik
