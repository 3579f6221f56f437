// SPDX-License-Identifier: GPL-3.0-or-later
// How paths are put together on this system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// folder, the native separator, name; a doubled separator is harmless.
std::string JoinPath(std::string_view folder, std::string_view name);

// Where a folder browser starts when nothing better is known.
std::string FileSystemRoot();

}  // namespace platform
