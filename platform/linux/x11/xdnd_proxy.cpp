// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/xdnd_proxy.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace platform {

namespace {

constexpr long kVersion = 5;

std::vector<Window> AncestorsOf(Display* display, Window window) {
    std::vector<Window> ancestors;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == None || parent == root) break;
        ancestors.push_back(parent);
        window = parent;
    }
    return ancestors;
}

}  // namespace

XdndProxyClaim::XdndProxyClaim(Display* display, Window editor)
    : display_(display),
      editor_(editor),
      aware_(XInternAtom(display, "XdndAware", False)),
      proxy_(XInternAtom(display, "XdndProxy", False)),
      wmState_(XInternAtom(display, "WM_STATE", False)) {
    Follow();
}

// The ancestors send only what Watch asked of them: structure and property events.
bool XdndProxyClaim::Handle(const XEvent& event) {
    if (std::find(ancestors_.begin(), ancestors_.end(), event.xany.window) == ancestors_.end()) return false;
    if (event.type == ReparentNotify || (event.type == PropertyNotify && event.xproperty.atom == wmState_)) Follow();
    return true;
}

void XdndProxyClaim::Release() {
    Unclaim();
    Watch({});
    XFlush(display_);
}

// The top-level a source finds is the window manager's client window (the
// one with WM_STATE) or, without a window manager, the root's child.
void XdndProxyClaim::Follow() {
    Watch(AncestorsOf(display_, editor_));
    const Window topLevel = TopLevel();
    if (topLevel == claimed_) return;
    Unclaim();
    if (topLevel == None || Has(topLevel, proxy_)) return;
    hostTakesDrops_ = Has(topLevel, aware_);
    // The proxy first, so that a source that sees XdndAware finds where to send.
    XChangeProperty(display_, topLevel, proxy_, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&editor_), 1);
    if (!hostTakesDrops_) {
        const long version = kVersion;
        XChangeProperty(display_, topLevel, aware_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
    }
    claimed_ = topLevel;
    XFlush(display_);
}

// What the host changed meanwhile, another proxy above all, stays.
void XdndProxyClaim::Unclaim() {
    if (claimed_ != None && ProxiesToEditor(claimed_)) {
        if (!hostTakesDrops_) XDeleteProperty(display_, claimed_, aware_);
        XDeleteProperty(display_, claimed_, proxy_);
    }
    claimed_ = None;
    hostTakesDrops_ = false;
}

// Our own interest in the ancestors' moves and properties; the host's masks
// on its windows are its connection's and stay untouched.
void XdndProxyClaim::Watch(const std::vector<Window>& ancestors) {
    for (const Window window : ancestors_) {
        if (std::find(ancestors.begin(), ancestors.end(), window) == ancestors.end()) {
            XSelectInput(display_, window, NoEventMask);
        }
    }
    for (const Window window : ancestors) XSelectInput(display_, window, StructureNotifyMask | PropertyChangeMask);
    ancestors_ = ancestors;
}

Window XdndProxyClaim::TopLevel() const {
    const auto client =
        std::find_if(ancestors_.rbegin(), ancestors_.rend(), [&](Window w) { return Has(w, wmState_); });
    if (client != ancestors_.rend()) return *client;
    return ancestors_.empty() ? None : ancestors_.back();
}

bool XdndProxyClaim::Has(Window window, Atom property) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &rest, &data);
    if (data) XFree(data);
    return type != None;
}

bool XdndProxyClaim::ProxiesToEditor(Window window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display_, window, proxy_, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                         &rest, &data) == Success;
    const bool ours = read && data && count == 1 && *reinterpret_cast<const Window*>(data) == editor_;
    if (data) XFree(data);
    return ours;
}

}  // namespace platform
