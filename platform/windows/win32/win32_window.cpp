// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window on Windows: a child of the host's window. Changed
// rectangles of the back buffer are copied with a DIB; a press captures the
// mouse until the last button is up; files dropped from the shell arrive as
// WM_DROPFILES. The host's message loop runs the window procedure, and the
// idle request also delivers what is waiting, as the X11 backend does.
#include <windows.h>  // first: the other Win32 headers need it

#include <shellapi.h>
#include <windowsx.h>

#include "platform/editor_window.h"
#include "platform/windows/win32/dropped_files.h"

namespace platform {

namespace {

constexpr const char* kClassName = "ZendrikEditorWindow";

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

unsigned ShiftOf(WPARAM keys) {
    unsigned shift = 0;
    if (keys & MK_SHIFT) shift |= kShift;
    if (keys & MK_CONTROL) shift |= kCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
    if (keys & MK_LBUTTON) shift |= kLeftHeld;
    if (keys & MK_RBUTTON) shift |= kRightHeld;
    if (keys & MK_MBUTTON) shift |= kMiddleHeld;
    return shift;
}

class Win32Window : public EditorWindow {
public:
    Win32Window(const PixelBuffer& buffer, WindowEvents& events) : buffer_(buffer), events_(events) {}
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool Create(HWND parent);
    void Show(const PixelRect& rect) override;
    void PumpEvents() override;
    void TakeFocus() override { SetFocus(window_); }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Copy(HDC dc, const PixelRect& rect) const;
    void Paint();
    void Button(MouseButton button, bool down, WPARAM wParam, LPARAM lParam);
    void Wheel(bool sideways, WPARAM wParam, LPARAM lParam);
    bool CommandKey(WPARAM key);

    PixelBuffer buffer_;
    WindowEvents& events_;
    HWND window_ = nullptr;
    int wheelRest_[2] = {};  // parts of a notch that fine-grained wheels send, kept until a notch is full
};

bool RegisterWindowClass() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = Win32Window::Procedure;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool Win32Window::Create(HWND parent) {
    if (!RegisterWindowClass()) return false;
    window_ = CreateWindowExA(WS_EX_ACCEPTFILES, kClassName, "Zendrik", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                              buffer_.width, buffer_.height, parent, nullptr, ThisModule(), this);
    return window_ != nullptr;
}

Win32Window::~Win32Window() {
    if (window_) DestroyWindow(window_);
    // Fails while another instance's editor still uses the class; the last one removes it,
    // so that an unloaded DLL leaves no class whose procedure has gone.
    UnregisterClassA(kClassName, ThisModule());
}

// Only the rows of the rectangle form the DIB, so that no bottom-up or top-down
// reading of the source origin can shift them.
void Win32Window::Copy(HDC dc, const PixelRect& r) const {
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = buffer_.width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words are blue, green, red, unused in memory
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* rows = buffer_.pixels + static_cast<size_t>(r.top) * static_cast<size_t>(buffer_.width);
    SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(width), static_cast<DWORD>(height), r.left, 0, 0,
                      static_cast<UINT>(height), rows, &info, DIB_RGB_COLORS);
}

void Win32Window::Show(const PixelRect& rect) {
    HDC dc = GetDC(window_);
    Copy(dc, rect);
    ReleaseDC(window_, dc);
}

void Win32Window::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    const RECT& r = paint.rcPaint;
    Copy(dc,
         {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)});
    EndPaint(window_, &paint);
}

void Win32Window::PumpEvents() {
    MSG message;
    while (PeekMessageA(&message, window_, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Positions are signed: a captured mouse reports them outside the window too.
void Win32Window::Button(MouseButton button, bool down, WPARAM wParam, LPARAM lParam) {
    const MouseEvent event{button, ShiftOf(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (down) {
        SetCapture(window_);
        SetFocus(window_);
        events_.MouseDown(event);
        return;
    }
    if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
    events_.MouseUp(event);
}

// The wheel's position comes in screen coordinates; a positive turn is away
// from the user for the wheel, to the right for the sideways wheel.
void Win32Window::Wheel(bool sideways, WPARAM wParam, LPARAM lParam) {
    int& rest = wheelRest_[sideways ? 1 : 0];
    rest += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = rest / WHEEL_DELTA;
    rest -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window_, &at);
    const unsigned shift = ShiftOf(GET_KEYSTATE_WPARAM(wParam));
    events_.MouseWheel(
        {sideways, sideways ? notches : -notches, shift, static_cast<int>(at.x), static_cast<int>(at.y)});
}

// Ctrl with a letter, without Alt (Ctrl+Alt is AltGr, which types).
bool Win32Window::CommandKey(WPARAM key) {
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 || key < 'A' || key > 'Z') return false;
    const unsigned shift = kCtrl | (GetKeyState(VK_SHIFT) < 0 ? kShift : 0u);
    events_.CommandKey(static_cast<char>('a' + (key - 'A')), shift);
    return true;
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(); return 0;
        case WM_ERASEBKGND: return 1;  // the back buffer paints every pixel
        case WM_LBUTTONDOWN: Button(MouseButton::kLeft, true, wParam, lParam); return 0;
        case WM_RBUTTONDOWN: Button(MouseButton::kRight, true, wParam, lParam); return 0;
        case WM_MBUTTONDOWN: Button(MouseButton::kMiddle, true, wParam, lParam); return 0;
        case WM_LBUTTONUP: Button(MouseButton::kLeft, false, wParam, lParam); return 0;
        case WM_RBUTTONUP: Button(MouseButton::kRight, false, wParam, lParam); return 0;
        case WM_MBUTTONUP: Button(MouseButton::kMiddle, false, wParam, lParam); return 0;
        case WM_MOUSEMOVE:
            events_.MouseMove({MouseButton::kLeft, ShiftOf(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_MOUSEWHEEL: Wheel(false, wParam, lParam); return 0;
        case WM_MOUSEHWHEEL: Wheel(true, wParam, lParam); return 0;
        case WM_KEYDOWN:
            if (CommandKey(wParam)) return 0;
            return DefWindowProcA(window_, message, wParam, lParam);
        case WM_CHAR:
            // The control character of a command key is no typing.
            if (wParam >= 1 && wParam <= 26 && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) return 0;
            if (wParam < 256) events_.CharacterTyped(static_cast<char>(wParam));
            return 0;
        case WM_DROPFILES: events_.FilesDropped(TakeDroppedFiles(reinterpret_cast<HDROP>(wParam))); return 0;
        default: return DefWindowProcA(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE and after WM_NCDESTROY have no editor to go to.
    if (!self || message == WM_NCDESTROY) {
        if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

}  // namespace

std::unique_ptr<EditorWindow> OpenChildWindow(void* parent, const PixelBuffer& buffer, WindowEvents& events) {
    const auto parentWindow = static_cast<HWND>(parent);
    if (!parentWindow || !IsWindow(parentWindow)) return nullptr;
    auto window = std::make_unique<Win32Window>(buffer, events);
    if (!window->Create(parentWindow)) return nullptr;
    return window;
}

}  // namespace platform
