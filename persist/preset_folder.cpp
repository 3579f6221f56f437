// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/preset_folder.h"

#include <atomic>
#include <filesystem>

#include "persist/factory_content.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

namespace zendrik {

namespace {

// Process-wide: every instance in this host shares the one setting.
std::atomic<bool> declinedThisSession{false};
std::atomic<bool> notePending{false};

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// A folder the user typed is created once the dialog has confirmed it.
bool MakeFolder(const std::string& path) {
    std::error_code error;
    if (!path.empty()) std::filesystem::create_directories(path, error);
    return IsFolder(path);
}

std::optional<std::string> DefaultFolder() {
    const std::string folder = platform::DefaultPresetFolder();
    if (!MakeFolder(folder)) return std::nullopt;
    return folder;
}

// One question; a folder that cannot be made counts as a cancel.
std::optional<std::string> AskForFolder(const std::string& startFolder) {
    const std::optional<std::string> chosen =
        platform::BrowseForFolder("Zendrik! Please choose the folder for presets and grooves", startFolder);
    if (chosen && MakeFolder(*chosen)) return chosen;
    return std::nullopt;
}

// The stored folder has gone or was never there: the default one first when
// nothing is stored or nobody can be asked, else the user's answer.
std::optional<std::string> NewFolder(const std::optional<std::string>& stored) {
    const bool canAsk = platform::DialogsAvailable();
    if (!stored || !canAsk) {
        if (std::optional<std::string> folder = DefaultFolder()) return folder;
    }
    return canAsk ? AskForFolder(stored.value_or("")) : std::nullopt;
}

}  // namespace

std::optional<std::string> StoredPresetPath() {
    std::optional<std::string> stored = platform::ReadPresetPath();
    if (stored && IsFolder(*stored)) return stored;
    return std::nullopt;
}

std::optional<std::string> GetPresetPath() {
    const std::optional<std::string> stored = platform::ReadPresetPath();
    if (stored && IsFolder(*stored)) return stored;
    if (declinedThisSession) return std::nullopt;
    const std::optional<std::string> folder = NewFolder(stored);
    if (!folder) {
        if (!declinedThisSession.exchange(true)) notePending = true;
        return std::nullopt;
    }
    InstallFactoryContent(*folder);
    platform::WritePresetPath(*folder);
    return folder;
}

std::optional<std::string> TakePresetFolderNote() {
    if (!notePending.exchange(false)) return std::nullopt;
    return "No preset folder: presets and preset grooves are off until Zendrik is loaded again.";
}

void StartPresetFolderSession() {
    declinedThisSession = false;
    notePending = false;
}

}  // namespace zendrik
