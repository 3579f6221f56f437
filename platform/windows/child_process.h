// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program as a child process with an argument vector and waits for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the program wrote to its standard output, when it ran and exited with 0.
std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments);

}  // namespace platform
