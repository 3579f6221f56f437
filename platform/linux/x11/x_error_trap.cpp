// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x_error_trap.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace platform {

namespace {

// One connection per open editor; more than any host shows at once.
constexpr int kMostConnections = 64;

struct Connection {
    Display* display = nullptr;
    int errors = 0;
};

struct Trap {
    std::mutex mutex;
    Connection connections[kMostConnections];
    int open = 0;
    XErrorHandler previous = nullptr;
};

Trap& TheTrap() {
    static Trap trap;
    return trap;
}

Connection* Find(Trap& trap, Display* display) {
    auto* found = std::find_if(std::begin(trap.connections), std::end(trap.connections),
                               [display](const Connection& c) { return c.display == display; });
    return found == std::end(trap.connections) ? nullptr : found;
}

// Xlib calls this on the thread whose request failed, inside an Xlib call.
int OnError(Display* display, XErrorEvent* error) {
    Trap& trap = TheTrap();
    XErrorHandler previous = nullptr;
    {
        const std::lock_guard lock(trap.mutex);
        if (Connection* connection = Find(trap, display)) {
            ++connection->errors;
            return 0;
        }
        previous = trap.previous;
    }
    return previous ? previous(display, error) : 0;
}

}  // namespace

Display* OpenTrappedDisplay() {
    Trap& trap = TheTrap();
    const std::lock_guard lock(trap.mutex);
    Connection* free = Find(trap, nullptr);
    if (!free) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    *free = {display, 0};
    // Installed while any connection is open; a handler the host installed meanwhile stays its own.
    if (trap.open++ == 0) trap.previous = XSetErrorHandler(OnError);
    return display;
}

void CloseTrappedDisplay(Display* display) {
    XCloseDisplay(display);  // may still report errors of requests not yet answered
    Trap& trap = TheTrap();
    const std::lock_guard lock(trap.mutex);
    if (Connection* connection = Find(trap, display)) *connection = {};
    if (--trap.open > 0) return;
    XErrorHandler current = XSetErrorHandler(trap.previous);
    if (current != OnError) XSetErrorHandler(current);  // not ours to take away
}

bool RequestsFailed(Display* display) {
    XSync(display, False);
    Trap& trap = TheTrap();
    const std::lock_guard lock(trap.mutex);
    Connection* connection = Find(trap, display);
    if (!connection) return false;
    const bool failed = connection->errors > 0;
    connection->errors = 0;
    return failed;
}

bool IsWindow(Display* display, Window window) {
    RequestsFailed(display);
    XWindowAttributes attributes{};
    const bool answered = XGetWindowAttributes(display, window, &attributes) != 0;
    return !RequestsFailed(display) && answered;
}

}  // namespace platform
