// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

namespace platform {

// Puts a slash between the parts unconditionally, so an empty folder with "x.wav" gives "/x.wav".
std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

std::string FileSystemRoot() { return "/"; }

}  // namespace platform
