// SPDX-License-Identifier: GPL-3.0-or-later
// The modal message box and the file and folder dialogs. Never called on the
// audio thread. Texts and paths are 8-bit; UTF-8 passes through unchanged.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct FileFilter {
    std::string description;  // "Wave Soundfile"
    std::string pattern;      // "*.wav"
};

void ShowMessage(const std::string& text);

// False when no dialog can be shown at all (no dialog program, no display).
bool DialogsAvailable();

// The chosen folder; nothing when the user cancels or no dialog can be shown.
std::optional<std::string> BrowseForFolder(const std::string& prompt, const std::string& startFolder);
std::optional<std::string> ChooseFileToOpen(const std::string& startFolder, const FileFilter& filter);
// defaultPath names the proposed file; extension (without the dot) is added when the user gives none.
std::optional<std::string> ChooseFileToSave(const std::string& defaultPath, const std::string& extension,
                                            const FileFilter& filter);

}  // namespace platform
