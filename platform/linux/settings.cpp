// The setting lives in $XDG_CONFIG_HOME/Orvanek/Zendrik.conf as one line
// "PresetPath=<path>", in place of the Windows registry value.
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

}  // namespace

std::optional<std::string> ReadPresetPath() {
    std::ifstream in(SettingsFile(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kKey)) return line.substr(kKey.size());
    }
    return std::nullopt;
}

bool WritePresetPath(const std::string& path) {
    // The value is one line of the file.
    if (path.find('\n') != std::string::npos) return false;
    std::error_code ignored;
    std::filesystem::create_directories(SettingsFolder(), ignored);
    const std::string text = std::string(kKey) + path + "\n";
    return WriteFileAtomically(SettingsFile(), text.data(), text.size());
}

std::string DefaultPresetFolder() {
    const std::string folder = BaseFolder("XDG_DATA_HOME", "/.local/share") + "/Zendrik";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace platform
