// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

// Wraps the process id, the executable's path and the environment. A failed link read gives an
// empty path; an unset variable gives nothing, while one set to empty gives an empty string.
// Setting a variable replaces its old value.
int CurrentProcessId() { return static_cast<int>(getpid()); }

std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::optional<std::string> EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetEnvironmentValue(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

void RemoveEnvironmentValue(const std::string& name) { unsetenv(name.c_str()); }

}  // namespace platform
