// SPDX-License-Identifier: GPL-3.0-or-later
// The registry as another program sees it: the system's reg.exe, run as a child.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/windows/child_process.h"

namespace zendrik::windows_testing {

inline constexpr const char* kZendrikKey = "HKCU\\SOFTWARE\\Orvanek\\Zendrik";

// What reg.exe printed, when it succeeded.
inline std::optional<std::string> Reg(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"reg.exe"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return platform::RunForOutput(command);
}

inline void DeletePresetPath() { Reg({"delete", kZendrikKey, "/v", "PresetPath", "/f"}); }

// The tests change the user's setting; whatever was there comes back afterwards.
class SavedPresetPath {
public:
    SavedPresetPath() : saved_(platform::ReadPresetPath()) { DeletePresetPath(); }
    ~SavedPresetPath() {
        if (saved_) {
            platform::WritePresetPath(*saved_);
        } else {
            DeletePresetPath();
        }
    }
    SavedPresetPath(const SavedPresetPath&) = delete;
    SavedPresetPath& operator=(const SavedPresetPath&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace zendrik::windows_testing
