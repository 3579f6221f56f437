// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace platform {

int CurrentProcessId() { return static_cast<int>(GetCurrentProcessId()); }

std::string ExecutablePath() {
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
        if (length == 0) return {};
        if (length < size) return std::string(path.data(), length);
        path.resize(path.size() * 2);  // cut to fit: try a larger buffer
    }
}

// The process's own block, which the C runtime's copy may not show.
std::optional<std::string> EnvironmentValue(const std::string& name) {
    std::vector<char> value(256);
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD size = static_cast<DWORD>(value.size());
        const DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), size);
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        if (length < size) return std::string(value.data(), length);
        value.resize(length);
    }
}

// _putenv_s changes the C runtime's copy and the process's block together.
void SetEnvironmentValue(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }

void RemoveEnvironmentValue(const std::string& name) { _putenv_s(name.c_str(), ""); }

}  // namespace platform
