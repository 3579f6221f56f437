// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <windows.h>

namespace platform {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    path += name;
    return path;
}

// The root of the drive that holds Windows, as "C:\".
std::string FileSystemRoot() {
    char windows[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryA(windows, MAX_PATH);
    if (length < 3 || length >= MAX_PATH || windows[1] != ':') return "C:\\";
    return std::string(windows, 2) + "\\";
}

}  // namespace platform
