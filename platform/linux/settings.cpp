// SPDX-License-Identifier: GPL-3.0-or-later
// The settings live in $XDG_CONFIG_HOME/Orvanek/Zendrik.conf, one line each
// ("PresetPath=<path>", "EditorScale=2"), in place of the Windows registry values.
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/atomic_file.h"

namespace platform {

namespace {

constexpr std::string_view kKey = "PresetPath=";
constexpr std::string_view kScaleKey = "EditorScale=";

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// An XDG base folder; relative values are invalid and ignored, as the XDG rules say.
std::string BaseFolder(const char* variable, const char* belowHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return HomeFolder() + belowHome;
}

std::string SettingsFolder() { return BaseFolder("XDG_CONFIG_HOME", "/.config") + "/Orvanek"; }
std::string SettingsFile() { return SettingsFolder() + "/Zendrik.conf"; }

std::optional<std::string> ReadValue(std::string_view key) {
    std::ifstream in(SettingsFile(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(key)) return line.substr(key.size());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadPresetPath() { return ReadValue(kKey); }

std::optional<int> ReadEditorScale() {
    const std::optional<std::string> value = ReadValue(kScaleKey);
    if (value == "1") return 1;
    if (value == "2") return 2;
    return std::nullopt;
}

bool WritePresetPath(const std::string& path) {
    // The value is one line of the file.
    if (path.find('\n') != std::string::npos) return false;
    std::error_code ignored;
    std::filesystem::create_directories(SettingsFolder(), ignored);
    // The other settings' lines stay as they are.
    std::string text = std::string(kKey) + path + "\n";
    std::ifstream in(SettingsFile(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kKey)) text += line + "\n";
    }
    return WriteFileAtomically(SettingsFile(), text.data(), text.size());
}

std::string DefaultPresetFolder() {
    const std::string folder = BaseFolder("XDG_DATA_HOME", "/.local/share") + "/Zendrik";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace platform
