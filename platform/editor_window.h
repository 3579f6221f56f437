// SPDX-License-Identifier: GPL-3.0-or-later
// The window an editor form lives in, whatever the system: it shows the
// form's back buffer and hands the form its mouse, key and drop events. The
// backends (X11 on Linux, Win32 on Windows, and a headless one) stand behind
// this interface; none has threads or timers of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The back buffer: 0x00RRGGBB per pixel, rows top to bottom.
struct PixelBuffer {
    const uint32_t* pixels;
    int width;
    int height;
};

struct PixelRect {
    int left;
    int top;
    int right;  // not included, nor is bottom
    int bottom;
};

enum class MouseButton { kLeft, kRight, kMiddle };

// The shift state: modifier keys and the mouse buttons held.
enum ShiftBits : unsigned {
    kShift = 1,
    kAlt = 2,
    kCtrl = 4,
    kLeftHeld = 8,
    kRightHeld = 16,
    kMiddleHeld = 32,
};

struct MouseEvent {
    MouseButton button;  // the button that went down or up; kLeft for moves
    unsigned shift;      // ShiftBits, including the button of a press
    int x;
    int y;
};

// Turns of the mouse wheel, or of its sideways wheel, at the pointer's place.
struct WheelEvent {
    bool sideways;
    int notches;  // positive: down (towards the user), or to the right
    unsigned shift;
    int x;
    int y;
};

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void MouseDown(const MouseEvent& event) = 0;
    virtual void MouseMove(const MouseEvent& event) = 0;
    virtual void MouseUp(const MouseEvent& event) = 0;
    virtual void MouseWheel(const WheelEvent&) {}
    virtual void CharacterTyped(char key) = 0;
    // A letter key pressed with Ctrl: the letter in lower case, and the shift
    // state (ShiftBits) that tells Ctrl+Z from Ctrl+Shift+Z. It is not typed.
    virtual void CommandKey(char, unsigned) {}
    // The dropped files' paths in the order the drop lists them.
    virtual void FilesDropped(const std::vector<std::string>& paths) = 0;
};

class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // Copies the rectangle of the back buffer to the screen.
    virtual void Show(const PixelRect& rect) = 0;
    // Takes the waiting events and delivers them; called from the host's idle request.
    virtual void PumpEvents() = 0;
    // Asks the system to send the keyboard's keys to this window.
    virtual void TakeFocus() {}
    // The system's handle of the window (an X11 Window id), for hosts that embed it; 0 when none.
    virtual uintptr_t NativeHandle() const { return 0; }
};

// A child of the host's window (an X11 Window id or an HWND in `parent`);
// null when no window can be made there. The buffer and the events must
// outlive the window.
std::unique_ptr<EditorWindow> OpenChildWindow(void* parent, const PixelBuffer& buffer, WindowEvents& events);

// The dots per inch the desktop sets for the screen's text (X11's Xft.dpi
// resource, Windows' logical pixels per inch); nothing when it says none.
std::optional<double> ScreenDpi();

}  // namespace platform
