// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's text resolution under X11: the Xft.dpi resource that desktops
// and `xrdb` put into the root window's RESOURCE_MANAGER property.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <string>

#include "platform/editor_window.h"
#include "platform/linux/x11/x_error_trap.h"

namespace platform {

namespace {

std::optional<double> XftDpi(const char* resources) {
    if (!resources) return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return std::nullopt;
    std::optional<double> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const std::string text(value.addr, value.size > 0 ? value.size - 1 : 0);
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && parsed > 0.0) dpi = parsed;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

std::optional<double> ScreenDpi() {
    Display* display = OpenTrappedDisplay();
    if (!display) return std::nullopt;
    const std::optional<double> dpi = XftDpi(XResourceManagerString(display));
    CloseTrappedDisplay(display);
    return dpi;
}

}  // namespace platform
