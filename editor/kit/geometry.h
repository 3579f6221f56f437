// SPDX-License-Identifier: GPL-3.0-or-later
// Points and rectangles in pixels. A rectangle covers left..right - 1 and
// top..bottom - 1: its right and bottom edges lie outside, as in Windows GDI.
#pragma once

#include <algorithm>

namespace zendrik {

// Half-open integer rectangles as plain values, which the canvas, damage list and list box use for
// clipping, merging and hit tests. Nothing reorders the edges, so a rectangle may be inverted, and
// empty() is the test for that.
struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

constexpr Rect RectAt(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

constexpr Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

constexpr Rect Union(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace zendrik
