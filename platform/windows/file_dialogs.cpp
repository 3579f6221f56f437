// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/file_dialogs.h"

#include <windows.h>  // first: the other Win32 headers need it

#include <commdlg.h>

#include <vector>

namespace platform {

namespace {

// "description\0pattern\0\0", as the dialogs read a filter.
std::string FilterText(const FileFilter& filter) {
    std::string text = filter.description;
    text += '\0';
    text += filter.pattern;
    text += '\0';
    // The second closing null is the string's own terminator, which c_str() includes.
    return text;
}

// Holds the buffers that the system's structure points to, so the object must live until the
// dialog has returned and its result has been read.
struct Dialog {
    std::string filter;
    // All zeros, so the dialog starts with no file name unless one is copied in; the chosen path
    // comes back in the same buffer.
    std::vector<char> file = std::vector<char>(32768, '\0');
    OPENFILENAMEA names{};

    explicit Dialog(const FileFilter& fileFilter) : filter(FilterText(fileFilter)) {
        names.lStructSize = sizeof names;
        names.hwndOwner = GetActiveWindow();
        names.lpstrFilter = filter.c_str();
        names.lpstrFile = file.data();
        names.nMaxFile = static_cast<DWORD>(file.size());
        // The host's working folder is not ours to change.
        names.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    Dialog(const Dialog&) = delete;  // names points into the members
    Dialog& operator=(const Dialog&) = delete;
    std::optional<std::string> Result(BOOL confirmed) const {
        // The dialogs return FALSE for a cancel and for an error, so both come out as nothing.
        if (!confirmed) return std::nullopt;
        return std::string(file.data());
    }
};

}  // namespace

std::optional<std::string> SystemChooseFileToOpen(const std::string& startFolder, const FileFilter& filter) {
    Dialog dialog(filter);
    // With a null folder the system picks the starting place itself.
    dialog.names.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.names.Flags |= OFN_NOREADONLYRETURN;
    return dialog.Result(GetOpenFileNameA(&dialog.names));
}

std::optional<std::string> SystemChooseFileToSave(const std::string& defaultPath, const std::string& extension,
                                                  const FileFilter& filter) {
    Dialog dialog(filter);
    // copy() writes no terminator. Stopping at 32767 characters keeps the buffer's last zero, so
    // the text ends even when a longer path is cut.
    defaultPath.copy(dialog.file.data(), dialog.file.size() - 1);
    // The dialog appends this when the user types a name without an extension.
    dialog.names.lpstrDefExt = extension.c_str();
    dialog.names.Flags |= OFN_OVERWRITEPROMPT;
    return dialog.Result(GetSaveFileNameA(&dialog.names));
}

}  // namespace platform
