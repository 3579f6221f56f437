// SPDX-License-Identifier: GPL-3.0-or-later
// Program and preset names: at most 20 characters of a small character set.
#pragma once

#include <string>
#include <string_view>

namespace zendrik {

inline constexpr size_t kMaxNameLength = 20;

// [any]
bool IsProgramNameChar(char c);

// [ui] Keeps the allowed characters, drops leading spaces, cuts after 20.
std::string CleanProgramName(std::string_view text);

}  // namespace zendrik
