// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's text resolution on Windows: the screen's logical pixels per inch.
#include <windows.h>

#include "platform/editor_window.h"

namespace platform {

std::optional<double> ScreenDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return std::nullopt;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi <= 0) return std::nullopt;
    return dpi;
}

}  // namespace platform
