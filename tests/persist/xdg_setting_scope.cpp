// SPDX-License-Identifier: GPL-3.0-or-later
// Linux keeps the setting in a file under XDG_CONFIG_HOME and the default
// preset folder under XDG_DATA_HOME: both point into the test's own folder.
#include <fstream>

#include "tests/persist/sandbox.h"

namespace zendrik::testing {

namespace {

constexpr const char* kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME"};

}  // namespace

SettingScope::SettingScope(const std::filesystem::path& root) : root_(root) {
    std::filesystem::create_directories(root_ / "config");
    std::filesystem::create_directories(root_ / "data");
    for (const char* name : kVariables) saved_.push_back(platform::EnvironmentValue(name));
    platform::SetEnvironmentValue("XDG_CONFIG_HOME", (root_ / "config").string());
    platform::SetEnvironmentValue("XDG_DATA_HOME", (root_ / "data").string());
}

SettingScope::~SettingScope() {
    for (size_t i = 0; i < std::size(kVariables); ++i) {
        if (saved_[i])
            platform::SetEnvironmentValue(kVariables[i], *saved_[i]);
        else
            platform::RemoveEnvironmentValue(kVariables[i]);
    }
}

// Written directly rather than through WritePresetPath, so that only the setting's own tests depend on it.
void SettingScope::StorePresetPath(const std::string& folder) const {
    std::filesystem::create_directories(root_ / "config/Orvanek");
    std::ofstream((root_ / "config/Orvanek/Zendrik.conf").string(), std::ios::binary) << "PresetPath=" + folder + "\n";
}

std::string SettingScope::DefaultFolder() const { return (root_ / "data/Zendrik").string(); }

}  // namespace zendrik::testing
