// SPDX-License-Identifier: GPL-3.0-or-later
// Windows keeps the setting in the registry and the default preset folder in
// the roaming application data: the test's value replaces the user's, which
// comes back afterwards.
#include "tests/persist/sandbox.h"
#include "tests/windows/registry_tool.h"

namespace zendrik::testing {

SettingScope::SettingScope(const std::filesystem::path& root) : root_(root) {
    saved_.push_back(platform::ReadPresetPath());
    windows_testing::DeletePresetPath();
}

SettingScope::~SettingScope() {
    if (saved_[0])
        platform::WritePresetPath(*saved_[0]);
    else
        windows_testing::DeletePresetPath();
}

void SettingScope::StorePresetPath(const std::string& folder) const {
    ASSERT_TRUE(platform::WritePresetPath(folder)) << folder;
}

std::string SettingScope::DefaultFolder() const {
    return platform::EnvironmentValue("APPDATA").value_or("") + "\\Zendrik";
}

}  // namespace zendrik::testing
