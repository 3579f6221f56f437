// SPDX-License-Identifier: GPL-3.0-or-later
// The receiving side of the XDND protocol (version 5) for one window: files
// dragged onto it arrive as text/uri-list and are handed over as paths. As
// the proxy of a host's top-level that takes drops itself, it passes on to
// the host what happens outside the editor (xdnd_proxy.h).
#pragma once

#include <X11/Xlib.h>

#include "platform/editor_window.h"

namespace platform {

class XdndTarget {
public:
    // Announces the window as a drop target.
    XdndTarget(Display* display, Window window);
    // True when the event was part of a drop; a finished drop's paths go to `events`.
    // `host` is the top-level whose own drops pass through the editor, or None.
    bool Handle(const XEvent& event, WindowEvents& events, Window host);

private:
    void Enter(const XClientMessageEvent& message);
    void Position(const XClientMessageEvent& message, Window host);
    void Leave(const XClientMessageEvent& message, Window host);
    void Drop(const XClientMessageEvent& message, Window host);
    bool OverEditor(long packedRootPosition) const;
    void Forward(const XClientMessageEvent& message, Window host);
    void Deliver(const XSelectionEvent& selection, WindowEvents& events);
    void Reply(Atom type, long accepted);

    Display* display_;
    Window window_;
    Atom aware_, enter_, position_, status_, leave_, drop_, finished_, selection_, typeList_, uriList_, actionCopy_,
        property_;
    Window source_ = None;
    // The window the source found: the editor, or a top-level it is the proxy of.
    Window addressed_ = None;
    XClientMessageEvent enterMessage_{};
    // The host has the drag: the pointer is over its part of its top-level.
    bool hostHasDrag_ = false;
    bool offersUriList_ = false;
};

}  // namespace platform
