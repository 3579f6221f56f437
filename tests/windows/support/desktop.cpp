// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/support/desktop.h"

#include <windows.h>  // first: the other Win32 headers need it

#include <shlobj.h>

#include <cstring>

namespace platform::testing {

namespace {

// Plays the host and the user for window tests, and reads back what Windows reports about a
// window. Handles travel as void* and become HWND here. Mouse and keyboard input goes through
// SendInput into the system's own queue, so it reaches whichever window is under the pointer or
// has the focus, not one named by the caller. Input and drops take effect only once the window's
// thread handles its messages, for instance in PumpMessages.
HWND Window(void* window) { return static_cast<HWND>(window); }

// A class of its own: a system class such as STATIC lets the mouse pass through it.
const char* HostWindowClass() {
    // The static initializer registers the class once per process; later windows reuse the name,
    // as registering it again would fail.
    static const char* name = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = "ZendrikTestHost";
        RegisterClassA(&windowClass);
        return windowClass.lpszClassName;
    }();
    return name;
}

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

}  // namespace

// A popup without border or caption has a client area of exactly width by height, starting at the
// screen's origin. WS_CLIPCHILDREN keeps the black background from being painted over the editor.
TopLevelWindow::TopLevelWindow(int width, int height)
    : window_(CreateWindowExA(0, HostWindowClass(), "Zendrik test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                              width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {
    // Input goes to the foreground window, which a closed predecessor no longer is.
    SetForegroundWindow(Window(window_));
    // Handles the messages that showing and activating the window caused, before the test goes on.
    PumpMessages();
}

TopLevelWindow::~TopLevelWindow() {
    if (window_) DestroyWindow(Window(window_));
}

void PumpMessages() {
    MSG message;
    // PeekMessage returns at once when the queue is empty, so this never waits for input still to
    // come.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Direct children only, topmost first; grandchildren are not visited.
std::vector<void*> ChildWindows(void* window) {
    std::vector<void*> children;
    for (HWND child = GetWindow(Window(window), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

ClientArea ClientAreaOf(void* window) {
    RECT client{};
    GetClientRect(Window(window), &client);
    POINT origin{0, 0};
    ClientToScreen(Window(window), &origin);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    return {origin.x, origin.y, client.right, client.bottom};
}

bool AcceptsDroppedFiles(void* window) {
    return (GetWindowLongPtrA(Window(window), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

// GetCapture knows only the calling thread's windows, so call this on the thread that owns the
// window.
bool HasMouseCapture(void* window) { return GetCapture() == Window(window); }

std::vector<uint32_t> CaptureClient(void* window) {
    const ClientArea area = ClientAreaOf(window);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.width;
    // A negative height puts the top row first. At 32 bits a row needs no padding, so pixel (10,
    // 2) of a 300 wide area is element 2 * 300 + 10 = 610.
    info.bmiHeader.biHeight = -area.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(Window(window));
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, area.width, area.height, screen, 0, 0, SRCCOPY);
    // GDI may batch its drawing; the copy must be finished before the bits are read directly.
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + area.width * area.height);
    // The bitmap has to leave the device context before it can be deleted. The pixels were copied
    // above, because deleting it frees bits.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(Window(window), screen);
    // The top byte is unused in this format, so it is cleared to let pixels compare as plain
    // 0x00RRGGBB.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// Absolute positions run from 0 to 65535 across the primary screen.
void MoveMouseTo(void* window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(Window(window), &point);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // The last pixel maps to 65535, hence the minus one. On a screen 1920 wide, x = 1919 gives
    // 65535 and x = 960 gives 32785, as MulDiv rounds to the nearest.
    input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(input);
}

// Sends one edge only: a click takes two calls, and the system holds the button down until the
// second.
void SetButton(MouseButton button, bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    switch (button) {
        case MouseButton::kLeft: input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP; break;
        case MouseButton::kRight: input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP; break;
        case MouseButton::kMiddle: input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP; break;
    }
    Send(input);
}

void TurnWheel(bool sideways, int notches) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = sideways ? MOUSEEVENTF_HWHEEL : MOUSEEVENTF_WHEEL;
    // Windows counts a vertical turn away from the user as positive, so that sign is flipped: 2
    // notches send -240 vertically but 240 sideways.
    input.mi.mouseData = static_cast<DWORD>((sideways ? notches : -notches) * WHEEL_DELTA);
    Send(input);
}

void SetShiftKey(bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_SHIFT;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    Send(input);
}

void SetKey(int virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    Send(input);
}

void TypeCharacter(char c) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // The cast stops a negative char from being sign-extended: byte 0xE9 becomes 0x00E9, not
    // 0xFFE9. The value is taken as a UTF-16 unit, and TranslateMessage in PumpMessages turns it
    // into a WM_CHAR.
    input.ki.wScan = static_cast<unsigned char>(c);
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    Send(input);
    input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    Send(input);
}

// A DROPFILES header, then each 8-bit path with its terminator, then one more.
void DropFiles(void* window, int x, int y, const std::vector<std::string>& paths) {
    // For paths of 4 and 5 characters this is the 20-byte header + 1 + 5 + 6 = 32 bytes.
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) bytes += path.size() + 1;
    // Zeroed memory already supplies the final terminator, and leaves fNC at 0 so the point counts
    // as client coordinates.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = {x, y};
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& path : paths) {
        std::memcpy(names, path.c_str(), path.size() + 1);
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    // The memory goes with the message and is not freed here; the receiver of a WM_DROPFILES
    // releases it with DragFinish.
    PostMessageA(Window(window), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

}  // namespace platform::testing
