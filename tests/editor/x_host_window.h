// SPDX-License-Identifier: GPL-3.0-or-later
// What the X11 tests do as a host does: a top-level window for the editor to
// live in, its children, and pumping until something shows.
#pragma once

#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

#include "x_server.h"

namespace zendrik::testing {

inline Window HostWindow(Display* display, int x, unsigned width = 800, unsigned height = 450) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), x, 0, width, height, 0, 0, BlackPixel(display, 0));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XEvent event;
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    return window;
}

inline std::vector<Window> Children(Display* display, Window window) {
    XSync(display, False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, window, &root, &parent, &children, &count);
    std::vector<Window> list(children, children + count);
    if (children) XFree(children);
    return list;
}

// Runs `step` until `done` holds, for at most five seconds.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        step();
        if (done()) return true;
        usleep(2000);
    }
    return false;
}

}  // namespace zendrik::testing
