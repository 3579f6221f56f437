// SPDX-License-Identifier: GPL-3.0-or-later
// File names inside paths. Presets made on Windows name their loop with
// backslashes and a drive colon, so both kinds of path are split alike.
#pragma once

#include <string>
#include <string_view>

namespace zendrik {

// What follows the last '/' or '\', or the drive colon.
std::string_view FileNameOf(std::string_view path);

// The file name without everything from its last dot on.
std::string FileStem(std::string_view path);

// A name that stays inside the folder it is joined to: no separator, not "." or "..".
bool IsPlainFileName(std::string_view name);

}  // namespace zendrik
