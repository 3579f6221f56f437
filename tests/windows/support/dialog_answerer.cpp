// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/support/dialog_answerer.h"

#include <windows.h>

#include <commctrl.h>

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

BOOL CALLBACK TakeTree(HWND child, LPARAM found) {
    char name[32] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::strcmp(name, WC_TREEVIEWA) != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The text of the item selected in the dialog's folder tree, empty when there is none.
std::string SelectedTreeItem(HWND dialog) {
    HWND tree = nullptr;
    EnumChildWindows(dialog, TakeTree, reinterpret_cast<LPARAM>(&tree));
    if (!tree) return "";
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return "";
    char text[MAX_PATH] = {};
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info));
    return text;
}

}  // namespace

DialogAnswerer::DialogAnswerer(std::string fileName) : DialogAnswerer(std::move(fileName), "") {}

DialogAnswerer::DialogAnswerer(std::string fileName, std::string selection)
    : fileName_(std::move(fileName)), selection_(std::move(selection)), thread_([this] { Run(); }) {}

DialogAnswerer DialogAnswerer::OnceSelected(std::string folderName) {
    return DialogAnswerer("", std::move(folderName));
}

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
    Sleep(200);  // a dialog fills its fields after it appears
    while (!selection_.empty() && SelectedTreeItem(dialog) != selection_ && std::chrono::steady_clock::now() < end) {
        Sleep(20);
    }
    texts_ = AllTexts(dialog);
    if (!fileName_.empty()) TypeFileName(dialog, fileName_);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace platform::testing
