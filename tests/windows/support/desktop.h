// SPDX-License-Identifier: GPL-3.0-or-later
// What a Windows host and a person at the screen do to an editor window, for
// the window tests: a top-level window to hold the editor, input through
// SendInput, the pixels the screen shows, and a drop from the shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/editor_window.h"

namespace platform::testing {

// A visible top-level window at the top left of the screen, as a host gives one.
class TopLevelWindow {
public:
    TopLevelWindow(int width, int height);
    ~TopLevelWindow();
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;
    void* handle() const { return window_; }

private:
    void* window_;
};

struct ClientArea {
    int left;  // on the screen
    int top;
    int width;
    int height;
};

// Delivers every message waiting for this thread's windows.
void PumpMessages();
std::vector<void*> ChildWindows(void* window);
ClientArea ClientAreaOf(void* window);
bool AcceptsDroppedFiles(void* window);
bool HasMouseCapture(void* window);

// The client area as the screen shows it: 0x00RRGGBB, rows top to bottom.
std::vector<uint32_t> CaptureClient(void* window);

// Input as a person gives it; positions are in the window's client coordinates.
void MoveMouseTo(void* window, int x, int y);
void SetButton(MouseButton button, bool down);
void SetShiftKey(bool down);
// Any key by its virtual-key code ('Z', VK_CONTROL).
void SetKey(int virtualKey, bool down);
// Notches of the wheel: positive turns it towards the user, or the sideways wheel to the right.
void TurnWheel(bool sideways, int notches);
void TypeCharacter(char c);

// The paths as the shell drops them at a point of the window (WM_DROPFILES).
void DropFiles(void* window, int x, int y, const std::vector<std::string>& paths);

}  // namespace platform::testing
