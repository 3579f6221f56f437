// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows command line from an argument vector, quoted so that the C
// runtime's parser hands the child exactly these arguments.
#pragma once

#include <string>
#include <vector>

namespace platform {

std::string QuoteArgument(const std::string& argument);
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace platform
