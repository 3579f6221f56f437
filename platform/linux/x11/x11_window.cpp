// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window under X11: a child of the host's window on a display
// connection of its own. Changed rectangles of the back buffer are copied
// with XPutImage; events are taken only when the host's idle request pumps
// them, since the plug-in has no threads or timers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/editor_window.h"
#include "platform/linux/x11/x_error_trap.h"
#include "platform/linux/x11/xdnd_proxy.h"
#include "platform/linux/x11/xdnd_target.h"

namespace platform {

namespace {

unsigned ShiftOf(unsigned state) {
    unsigned shift = 0;
    if (state & ShiftMask) shift |= kShift;
    if (state & ControlMask) shift |= kCtrl;
    if (state & Mod1Mask) shift |= kAlt;
    if (state & Button1Mask) shift |= kLeftHeld;
    if (state & Button2Mask) shift |= kMiddleHeld;
    if (state & Button3Mask) shift |= kRightHeld;
    return shift;
}

bool ButtonOf(unsigned button, MouseButton& which, unsigned& held) {
    switch (button) {
        case Button1:
            which = MouseButton::kLeft;
            held = kLeftHeld;
            return true;
        case Button2:
            which = MouseButton::kMiddle;
            held = kMiddleHeld;
            return true;
        case Button3:
            which = MouseButton::kRight;
            held = kRightHeld;
            return true;
        default: return false;  // wheel and extra buttons
    }
}

// Buttons 4 and 5 are the wheel turned up and down, 6 and 7 the sideways wheel.
bool WheelOf(unsigned button, bool& sideways, int& notches) {
    if (button < 4 || button > 7) return false;
    sideways = button >= 6;
    notches = button % 2 == 0 ? -1 : 1;
    return true;
}

class X11Window : public EditorWindow {
public:
    X11Window(Display* display, Window parent, const XVisualInfo& visual, const PixelBuffer& buffer,
              WindowEvents& events);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void Show(const PixelRect& rect) override;
    void PumpEvents() override;
    uintptr_t NativeHandle() const override { return window_; }
    void TakeFocus() override;

private:
    void Dispatch(const XEvent& event);
    void Button(const XButtonEvent& event, bool down);

    Display* display_;
    WindowEvents& events_;
    Colormap colormap_;
    Window window_;
    GC gc_;
    XImage* image_;
    XdndTarget dnd_;
    XdndProxyClaim topLevelDrops_;
};

Window CreateChild(Display* display, Window parent, const XVisualInfo& visual, Colormap colormap,
                   const PixelBuffer& buffer) {
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;  // the back buffer paints every pixel
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
    return XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(buffer.width),
                         static_cast<unsigned>(buffer.height), 0, visual.depth, InputOutput, visual.visual,
                         CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
}

X11Window::X11Window(Display* display, Window parent, const XVisualInfo& visual, const PixelBuffer& buffer,
                     WindowEvents& events)
    : display_(display),
      events_(events),
      colormap_(XCreateColormap(display, parent, visual.visual, AllocNone)),
      window_(CreateChild(display, parent, visual, colormap_, buffer)),
      gc_(XCreateGC(display, window_, 0, nullptr)),
      image_(XCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap, 0,
                          reinterpret_cast<char*>(const_cast<uint32_t*>(buffer.pixels)),
                          static_cast<unsigned>(buffer.width), static_cast<unsigned>(buffer.height), 32,
                          buffer.width * 4)),
      dnd_(display, window_),
      topLevelDrops_(display, window_) {
    // The buffer's words are 0x00RRGGBB in memory order.
    image_->byte_order = LSBFirst;
    XStoreName(display_, window_, "Zendrik");
    // A fixed size: hosts that read the hints make their window fit it.
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = buffer.width;
    hints.min_height = hints.max_height = buffer.height;
    XSetWMNormalHints(display_, window_, &hints);
    XMapWindow(display_, window_);
    XFlush(display_);
}

X11Window::~X11Window() {
    topLevelDrops_.Release();
    image_->data = nullptr;  // the buffer belongs to the form
    XDestroyImage(image_);
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    XFreeColormap(display_, colormap_);
    CloseTrappedDisplay(display_);
}

void X11Window::Show(const PixelRect& r) {
    XPutImage(display_, window_, gc_, image_, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top));
    XFlush(display_);
}

void X11Window::PumpEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Dispatch(event);
    }
}

// Only a viewable window may have the focus; asking for it otherwise is an X error.
void X11Window::TakeFocus() {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes) || attributes.map_state != IsViewable) return;
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XFlush(display_);
}

void X11Window::Dispatch(const XEvent& event) {
    if (dnd_.Handle(event, events_, topLevelDrops_.HostDropTarget()) || topLevelDrops_.Handle(event)) return;
    switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            Show({e.x, e.y, e.x + e.width, e.y + e.height});
            break;
        }
        case ButtonPress: Button(event.xbutton, true); break;
        case ButtonRelease: Button(event.xbutton, false); break;
        case MotionNotify:
            events_.MouseMove({MouseButton::kLeft, ShiftOf(event.xmotion.state), event.xmotion.x, event.xmotion.y});
            break;
        case KeyPress: {
            // Backspace and Return arrive as 8 and 13, as the preset list expects them.
            XKeyEvent key = event.xkey;
            if (key.state & ControlMask) {
                // The key's own letter, whatever Shift or the lock keys make of it.
                const KeySym letter = XLookupKeysym(&key, 0);
                if (letter >= XK_a && letter <= XK_z) {
                    events_.CommandKey(static_cast<char>('a' + (letter - XK_a)), ShiftOf(key.state));
                    break;
                }
            }
            char text[8] = {};
            if (XLookupString(&key, text, sizeof text, nullptr, nullptr) == 1) events_.CharacterTyped(text[0]);
            break;
        }
        default: break;
    }
}

void X11Window::Button(const XButtonEvent& event, bool down) {
    bool sideways = false;
    int notches = 0;
    if (WheelOf(event.button, sideways, notches)) {
        // A wheel notch is a press and a release; the press alone counts.
        if (down) events_.MouseWheel({sideways, notches, ShiftOf(event.state), event.x, event.y});
        return;
    }
    MouseButton which;
    unsigned held = 0;
    if (!ButtonOf(event.button, which, held)) return;
    // The event's state is the one before it: a press adds its button, a release takes it away.
    const unsigned before = ShiftOf(event.state);
    const MouseEvent mouse{which, down ? before | held : before & ~held, event.x, event.y};
    down ? events_.MouseDown(mouse) : events_.MouseUp(mouse);
}

bool StandardTrueColor(const XVisualInfo& v) {
    return v.red_mask == 0xFF0000 && v.green_mask == 0x00FF00 && v.blue_mask == 0x0000FF;
}

}  // namespace

std::unique_ptr<EditorWindow> OpenChildWindow(void* parent, const PixelBuffer& buffer, WindowEvents& events) {
    if (!parent) return nullptr;
    Display* display = OpenTrappedDisplay();
    if (!display) return nullptr;
    XVisualInfo visual{};
    const auto parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
    // A stale or wrong handle from the host gets no editor rather than an X error.
    if (!XMatchVisualInfo(display, DefaultScreen(display), 24, TrueColor, &visual) || !StandardTrueColor(visual) ||
        !IsWindow(display, parentWindow)) {
        CloseTrappedDisplay(display);
        return nullptr;
    }
    auto window = std::make_unique<X11Window>(display, parentWindow, visual, buffer, events);
    if (RequestsFailed(display)) return nullptr;  // the parent went away meanwhile
    return window;
}

}  // namespace platform
