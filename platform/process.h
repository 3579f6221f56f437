// SPDX-License-Identifier: GPL-3.0-or-later
// The calling process: its id and its environment, as tests and tools set it
// for the code they load (the plug-in reads it as any library does).
#pragma once

#include <optional>
#include <string>

namespace platform {

int CurrentProcessId();
// The full path of the running program's file; empty when the system does not tell.
std::string ExecutablePath();

// Nothing when the variable is not set.
std::optional<std::string> EnvironmentValue(const std::string& name);
void SetEnvironmentValue(const std::string& name, const std::string& value);
void RemoveEnvironmentValue(const std::string& name);

}  // namespace platform
