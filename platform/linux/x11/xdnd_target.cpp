// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/xdnd_target.h"

#include <X11/Xatom.h>

#include <string>

#include "platform/linux/x11/uri_list.h"

namespace platform {

namespace {

constexpr long kVersion = 5;
constexpr long kMoreThanThreeTypes = 1;
// A uri-list of any sensible size fits; longer ones are cut here.
constexpr long kMaxPropertyLongs = 1 << 20;

}  // namespace

XdndTarget::XdndTarget(Display* display, Window window) : display_(display), window_(window) {
    const auto atom = [&](const char* name) { return XInternAtom(display_, name, False); };
    aware_ = atom("XdndAware");
    enter_ = atom("XdndEnter");
    position_ = atom("XdndPosition");
    status_ = atom("XdndStatus");
    leave_ = atom("XdndLeave");
    drop_ = atom("XdndDrop");
    finished_ = atom("XdndFinished");
    selection_ = atom("XdndSelection");
    typeList_ = atom("XdndTypeList");
    uriList_ = atom("text/uri-list");
    actionCopy_ = atom("XdndActionCopy");
    property_ = atom("ZENDRIK_DROP");
    const long version = kVersion;
    XChangeProperty(display_, window_, aware_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    // A proxy names itself, so that a source can tell it from a stale one (xdnd_proxy.h).
    XChangeProperty(display_, window_, atom("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&window_), 1);
}

bool XdndTarget::Handle(const XEvent& event, WindowEvents& events, Window host) {
    if (event.type == SelectionNotify && event.xselection.requestor == window_ &&
        event.xselection.selection == selection_) {
        Deliver(event.xselection, events);
        return true;
    }
    if (event.type != ClientMessage) return false;
    const XClientMessageEvent& message = event.xclient;
    if (message.message_type == enter_) {
        Enter(message);
    } else if (message.message_type == position_) {
        Position(message, host);
    } else if (message.message_type == leave_) {
        Leave(message, host);
    } else if (message.message_type == drop_) {
        Drop(message, host);
    } else {
        return false;
    }
    return true;
}

// The drag source is another program's window and may vanish at any moment;
// errors about it are trapped with every other error of the editor's
// connection (x_error_trap.h) and never reach Xlib's default handler.
void XdndTarget::Enter(const XClientMessageEvent& message) {
    source_ = static_cast<Window>(message.data.l[0]);
    addressed_ = message.window;
    enterMessage_ = message;
    hostHasDrag_ = false;
    offersUriList_ = false;
    if (message.data.l[1] & kMoreThanThreeTypes) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, source_, typeList_, 0, kMaxPropertyLongs, False, XA_ATOM, &type, &format,
                               &count, &rest, &data) == Success &&
            data) {
            const Atom* types = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i) offersUriList_ = offersUriList_ || types[i] == uriList_;
        }
        if (data) XFree(data);
    } else {
        for (int i = 2; i <= 4; ++i)
            offersUriList_ = offersUriList_ || static_cast<Atom>(message.data.l[i]) == uriList_;
    }
}

// Over the host's part of its top-level the host answers the source itself,
// as if no proxy were there: it gets the drag's enter first, and a leave when
// the pointer comes over the editor.
void XdndTarget::Position(const XClientMessageEvent& message, Window host) {
    if (source_ == None) return;
    if (host != None && addressed_ == host && !OverEditor(message.data.l[2])) {
        if (!hostHasDrag_) Forward(enterMessage_, host);
        hostHasDrag_ = true;
        Forward(message, host);
        return;
    }
    if (hostHasDrag_) {
        XClientMessageEvent leave = message;
        leave.message_type = leave_;
        for (int i = 1; i <= 4; ++i) leave.data.l[i] = 0;
        Forward(leave, host);
        hostHasDrag_ = false;
    }
    Reply(status_, offersUriList_ ? 1 : 0);
}

void XdndTarget::Leave(const XClientMessageEvent& message, Window host) {
    if (hostHasDrag_) Forward(message, host);
    hostHasDrag_ = false;
    source_ = None;
}

void XdndTarget::Drop(const XClientMessageEvent& message, Window host) {
    if (source_ == None) return;
    if (hostHasDrag_) {
        Forward(message, host);  // the host fetches the data and says when it is done
        hostHasDrag_ = false;
        source_ = None;
        return;
    }
    if (!offersUriList_) {
        Reply(finished_, 0);
        source_ = None;
        return;
    }
    XConvertSelection(display_, selection_, uriList_, property_, window_, static_cast<Time>(message.data.l[2]));
}

void XdndTarget::Deliver(const XSelectionEvent& selection, WindowEvents& events) {
    std::string list;
    // None means the source could not convert the data; the list stays empty and the drop is
    // reported as not accepted.
    if (selection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        // True deletes the property once it has been read to its end.
        if (XGetWindowProperty(display_, window_, property_, 0, kMaxPropertyLongs, True, AnyPropertyType, &type,
                               &format, &count, &rest, &data) == Success &&
            data && format == 8) {
            list.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data) XFree(data);
    }
    // The source is answered and forgotten before FilesDropped runs, so it does not wait while the
    // files are handled.
    if (source_ != None) Reply(finished_, list.empty() ? 0 : 1);
    source_ = None;
    const std::vector<std::string> paths = FilePathsOfUriList(list);
    if (!paths.empty()) events.FilesDropped(paths);
}

// The position is the pointer's on the screen, x in the high 16 bits.
bool XdndTarget::OverEditor(long packedRootPosition) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes)) return false;
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XTranslateCoordinates(display_, attributes.root, window_,
                               static_cast<int>((packedRootPosition >> 16) & 0xFFFF),
                               static_cast<int>(packedRootPosition & 0xFFFF), &x, &y, &child)) {
        return false;
    }
    return x >= 0 && y >= 0 && x < attributes.width && y < attributes.height;
}

// Sent to the host's window with no event mask, so that its creator, the host, gets it.
void XdndTarget::Forward(const XClientMessageEvent& message, Window host) {
    XEvent forwarded{};
    forwarded.xclient = message;
    forwarded.xclient.window = host;
    XSendEvent(display_, host, False, NoEventMask, &forwarded);
    XFlush(display_);
}

void XdndTarget::Reply(Atom type, long accepted) {
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = display_;
    reply.xclient.window = source_;
    reply.xclient.message_type = type;
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = static_cast<long>(addressed_);
    if (type == status_) {
        reply.xclient.data.l[1] = accepted | 2;  // 2: keep sending positions
        reply.xclient.data.l[4] = accepted ? static_cast<long>(actionCopy_) : None;
    } else {
        reply.xclient.data.l[1] = accepted;
        reply.xclient.data.l[2] = accepted ? static_cast<long>(actionCopy_) : None;
    }
    XSendEvent(display_, source_, False, NoEventMask, &reply);
}

}  // namespace platform
