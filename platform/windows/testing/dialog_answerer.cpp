#include "platform/windows/testing/dialog_answerer.h"

#include <windows.h>

#include <chrono>
#include <cstring>

namespace platform::testing {

namespace {

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Enumeration procedures are stdcall on 32-bit Windows, which no lambda converts to.
BOOL CALLBACK AddText(HWND child, LPARAM texts) {
    const std::string text = TextOf(child);
    if (!text.empty()) *reinterpret_cast<std::string*>(texts) += text + "\n";
    return TRUE;
}

std::string AllTexts(HWND dialog) {
    std::string texts = TextOf(dialog) + "\n";
    EnumChildWindows(dialog, AddText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

BOOL CALLBACK TakeDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
        std::strcmp(name, "#32770") != 0) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A visible, enabled dialog box (class #32770) of this process: a box that
// waits for another one above it is disabled.
HWND FindDialog() {
    HWND found = nullptr;
    EnumWindows(TakeDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The file name field of the open and save dialogs: a combo box (cmb13) or an edit (edt1).
void TypeFileName(HWND dialog, const std::string& name) {
    HWND field = GetDlgItem(dialog, 0x47C);
    if (!field) field = GetDlgItem(dialog, 0x480);
    if (field) SetWindowTextA(field, name.c_str());
}

}  // namespace

DialogAnswerer::DialogAnswerer(std::string fileName) : fileName_(std::move(fileName)), thread_([this] { Run(); }) {}

DialogAnswerer::~DialogAnswerer() {
    if (thread_.joinable()) thread_.join();
}

std::string DialogAnswerer::Texts() {
    if (thread_.joinable()) thread_.join();
    return texts_;
}

void DialogAnswerer::Run() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    HWND dialog = nullptr;
    while (!(dialog = FindDialog()) && std::chrono::steady_clock::now() < end) Sleep(20);
    if (!dialog) return;
    // A dialog fills its fields after it appears, and the folder browser moves
    // to its start folder later still: answer once what it shows has settled.
    Sleep(200);
    std::string shown = AllTexts(dialog);
    for (std::string before; shown != before && std::chrono::steady_clock::now() < end;) {
        before = shown;
        Sleep(300);
        shown = AllTexts(dialog);
    }
    texts_ = shown;
    if (!fileName_.empty()) TypeFileName(dialog, fileName_);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace platform::testing
