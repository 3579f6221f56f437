// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/path_names.h"

namespace zendrik {

// Splits paths by their text alone, without asking the file system, so the result is the same on
// any platform.
std::string_view FileNameOf(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos) return path.substr(separator + 1);
    // C:loop.wav gives loop.wav.
    return path.size() > 1 && path[1] == ':' ? path.substr(2) : path;
}

std::string FileStem(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    // A name without a dot stays whole, and loop.v2.wav gives loop.v2.
    return std::string(name.substr(0, name.rfind('.')));
}

bool IsPlainFileName(std::string_view name) {
    // The length 3 makes the NUL character part of the refused set.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace zendrik
