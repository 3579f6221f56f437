// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer of the X11 tests: XTest presses, moves and releases at a place
// of a panel of the face.
#pragma once

#include <X11/extensions/XTest.h>

#include "editor/kit/geometry.h"

namespace zendrik::testing {

// The pointer at a place of the face: device pixels of the scale, on the odd
// pixel of a doubled one, so that both halves are seen to map back.
class Pointer {
public:
    explicit Pointer(Display* display, int scale = 1) : display_(display), scale_(scale) {}
    void Press(const Rect& panel, int x, int y) {
        MoveTo(panel, x, y);
        XTestFakeButtonEvent(display_, 1, True, 0);
    }
    void MoveTo(const Rect& panel, int x, int y) {
        XTestFakeMotionEvent(display_, 0, scale_ * (panel.left + x) + scale_ - 1, scale_ * (panel.top + y) + scale_ - 1,
                             0);
    }
    void Release() {
        XTestFakeButtonEvent(display_, 1, False, 0);
        XSync(display_, False);
    }
    void Click(const Rect& panel, int x, int y) {
        Press(panel, x, y);
        Release();
    }

private:
    Display* display_;
    int scale_;
};

}  // namespace zendrik::testing
