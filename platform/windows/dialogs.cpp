// SPDX-License-Identifier: GPL-3.0-or-later
// The system's dialogs, or the program that ZENDRIK_DIALOG_PROGRAM names in
// their place; a message that no dialog can show goes to standard error.
#include "platform/dialogs.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/dialog_program.h"
#include "platform/windows/file_dialogs.h"
#include "platform/windows/folder_browser.h"

namespace platform {

namespace {

// Services run in a window station that shows nothing; Wine without a display cannot create windows.
bool CanShowWindows() {
    // Only a station known to be invisible settles the answer here; if the query itself fails, the
    // window below decides.
    USEROBJECTFLAGS flags{};
    if (GetUserObjectInformationA(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr) &&
        !(flags.dwFlags & WSF_VISIBLE)) {
        return false;
    }
    // The probe has no size and lacks WS_VISIBLE, so nothing appears on the screen while it
    // exists.
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!probe) return false;
    DestroyWindow(probe);
    return true;
}

// MessageBoxA returns 0 when it cannot create the box, which makes the caller write the text to
// standard error instead.
bool SystemShowMessage(const std::string& text) {
    return MessageBoxA(GetActiveWindow(), text.c_str(), "Zendrik", MB_OK) == IDOK;
}

// Looks for a dot only from the last separator on, so one in a folder's name does not count:
// "C:\my.sets\take" with extension "abc" becomes "C:\my.sets\take.abc". A name with any dot, such
// as "take.old", stays as it is, and so does every path when the extension is empty.
std::string WithExtension(const std::string& path, const std::string& extension) {
    const size_t name = path.find_last_of("\\/:");
    const bool hasExtension = path.find('.', name == std::string::npos ? 0 : name) != std::string::npos;
    return hasExtension || extension.empty() ? path : path + "." + extension;
}

}  // namespace

void ShowMessage(const std::string& text) {
    const std::optional<std::string> program = DialogProgram();
    const bool shown = program ? ProgramShowMessage(*program, text) : SystemShowMessage(text);
    if (!shown) std::fprintf(stderr, "Zendrik: %s\n", text.c_str());
}

// A named program is enough, even where no window can be created; it is not started to find out.
bool DialogsAvailable() { return DialogProgram() || CanShowWindows(); }

// The variable is read anew on each call, so a change to it applies from the next dialog on.
std::optional<std::string> BrowseForFolder(const std::string& prompt, const std::string& startFolder) {
    if (const std::optional<std::string> program = DialogProgram()) {
        return ProgramBrowseForFolder(*program, prompt, startFolder);
    }
    return ShellBrowseForFolder(prompt, startFolder);
}

std::optional<std::string> ChooseFileToOpen(const std::string& startFolder, const FileFilter& filter) {
    if (const std::optional<std::string> program = DialogProgram()) {
        return ProgramChooseFileToOpen(*program, startFolder, filter);
    }
    return SystemChooseFileToOpen(startFolder, filter);
}

std::optional<std::string> ChooseFileToSave(const std::string& defaultPath, const std::string& extension,
                                            const FileFilter& filter) {
    if (const std::optional<std::string> program = DialogProgram()) {
        // The program is not told the extension, so its answer is completed here. The system's
        // dialog gets the extension as a parameter and adds it itself.
        std::optional<std::string> chosen = ProgramChooseFileToSave(*program, defaultPath, filter);
        if (!chosen) return std::nullopt;
        return WithExtension(*chosen, extension);
    }
    return SystemChooseFileToSave(defaultPath, extension, filter);
}

}  // namespace platform
