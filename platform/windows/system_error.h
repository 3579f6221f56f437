// SPDX-License-Identifier: GPL-3.0-or-later
// Windows error codes as the texts a person reads.
#pragma once

#include <string>

namespace platform {

// The system's message for GetLastError(), with its number.
std::string LastErrorText();

}  // namespace platform
