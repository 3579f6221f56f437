// The setting as the registry value "PresetPath" under
// HKEY_CURRENT_USER\SOFTWARE\Orvanek\Zendrik.
#include "platform/settings.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/windows/registry_key.h"

namespace platform {

namespace {

constexpr const char* kKeyPath = "SOFTWARE\\Orvanek\\Zendrik";
constexpr const char* kValueName = "PresetPath";

}  // namespace

std::optional<std::string> ReadPresetPath() {
    const RegistryKey key(HKEY_CURRENT_USER, kKeyPath);
    return key.ReadString(kValueName);
}

bool WritePresetPath(const std::string& path) {
    const RegistryKey key(HKEY_CURRENT_USER, kKeyPath);
    return key.WriteString(kValueName, path);
}

// The roaming application-data folder is where Windows keeps a user's program files.
std::string DefaultPresetFolder() {
    char appData[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK) {
        return {};
    }
    const std::string folder = std::string(appData) + "\\Zendrik";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

}  // namespace platform
