// SPDX-License-Identifier: GPL-3.0-or-later
// The settings as the registry values "PresetPath" and "EditorScale" under
// HKEY_CURRENT_USER\SOFTWARE\Orvanek\Zendrik.
#include "platform/settings.h"

#include <windows.h>  // first: the other Win32 headers need it

#include <shlobj.h>

#include "platform/windows/registry_key.h"

namespace platform {

namespace {

constexpr const char* kKeyPath = "SOFTWARE\\Orvanek\\Zendrik";
constexpr const char* kValueName = "PresetPath";
constexpr const char* kScaleName = "EditorScale";

}  // namespace

std::optional<std::string> ReadPresetPath() {
    const RegistryKey key(HKEY_CURRENT_USER, kKeyPath);
    return key.ReadString(kValueName);
}

// A number (REG_DWORD) or its digits as a string.
std::optional<int> ReadEditorScale() {
    const RegistryKey key(HKEY_CURRENT_USER, kKeyPath);
    const std::optional<unsigned long> number = key.ReadNumber(kScaleName);
    const std::optional<std::string> text = number ? std::nullopt : key.ReadString(kScaleName);
    if (number == 1ul || text == "1") return 1;
    if (number == 2ul || text == "2") return 2;
    return std::nullopt;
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
