// SPDX-License-Identifier: GPL-3.0-or-later
// Drag sources that look only at top-level windows for XdndAware (GTK's do)
// never see the editor inside a host's window. While the editor is open, the
// host's top-level names the editor as its XDND proxy. When the host takes
// drops on that window itself (it is XdndAware already), its XdndAware stays
// and the editor passes every drag outside the editor on to it
// (xdnd_target.h), so that the host's own drops keep working. A top-level
// that has a proxy of its own already is left alone.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace platform {

class XdndProxyClaim {
public:
    // `editor` must already be XdndAware and its own XdndProxy.
    XdndProxyClaim(Display* display, Window editor);
    // True when the event was about one of the editor's ancestors; a move to
    // another top-level, or a window manager taking one on, moves the claim.
    bool Handle(const XEvent& event);
    // Gives the top-level back; call before the editor's window goes.
    void Release();
    // The claimed top-level when the host takes drops there itself, else None.
    Window HostDropTarget() const { return hostTakesDrops_ ? claimed_ : None; }

private:
    void Follow();
    void Unclaim();
    void Watch(const std::vector<Window>& ancestors);
    Window TopLevel() const;
    bool Has(Window window, Atom property) const;
    bool ProxiesToEditor(Window window) const;

    Display* display_;
    Window editor_;
    Atom aware_, proxy_, wmState_;
    std::vector<Window> ancestors_;  // the editor's parent first, the root's child last
    Window claimed_ = None;
    bool hostTakesDrops_ = false;
};

}  // namespace platform
