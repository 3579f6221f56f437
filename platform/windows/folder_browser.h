// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's folder browser, in which the user may also type a folder to create.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> ShellBrowseForFolder(const std::string& prompt, const std::string& startFolder);

}  // namespace platform
