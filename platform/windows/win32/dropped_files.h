// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of a shell drop (WM_DROPFILES), in the order the drop lists them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

// Reads every path and releases the drop.
std::vector<std::string> TakeDroppedFiles(HDROP drop);

}  // namespace platform
