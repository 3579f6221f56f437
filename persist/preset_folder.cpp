#include "persist/preset_folder.h"

#include <filesystem>
#include <optional>

#include "platform/dialogs.h"
#include "platform/settings.h"

namespace zendrik {

namespace {

// Cancelling asks again, but a dialog program that cannot reach the user
// answers like a cancel at once; after this many the default folder is taken.
constexpr int kMaxQuestions = 10;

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

std::string AskForFolder(const std::string& startFolder) {
    for (int asked = 0; asked < kMaxQuestions && platform::DialogsAvailable(); ++asked) {
        const std::optional<std::string> chosen =
            platform::BrowseForFolder("Zendrik! Please choose the folder for presets and grooves", startFolder);
        if (chosen && MakeFolder(*chosen)) return *chosen;
    }
    return platform::DefaultPresetFolder();
}

}  // namespace

std::optional<std::string> StoredPresetPath() {
    std::optional<std::string> stored = platform::ReadPresetPath();
    if (stored && IsFolder(*stored)) return stored;
    return std::nullopt;
}

std::string GetPresetPath() {
    const std::optional<std::string> stored = platform::ReadPresetPath();
    if (stored && IsFolder(*stored)) return *stored;
    const std::string chosen = AskForFolder(stored.value_or(""));
    platform::WritePresetPath(chosen);
    return chosen;
}

}  // namespace zendrik
