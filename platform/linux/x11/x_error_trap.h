// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's X connections and their errors. Xlib's default error handler
// ends the process, the host's with it, and a host's handler may do the same;
// an error on one of our connections (a parent that is no window, a parent
// the host destroyed before closing the editor) is counted here instead and
// reaches neither. Errors on the host's own connections go to its handler.
#pragma once

#include <X11/Xlib.h>

namespace platform {

// A new connection whose errors are trapped until CloseTrappedDisplay; null when none.
Display* OpenTrappedDisplay();
void CloseTrappedDisplay(Display* display);

// Waits until the server has answered every request so far; true when one of
// them failed since the last call.
bool RequestsFailed(Display* display);

// True when `window` names a window of the display's server.
bool IsWindow(Display* display, Window window);

}  // namespace platform
