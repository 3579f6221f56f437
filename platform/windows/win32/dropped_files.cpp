// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/win32/dropped_files.h"

#include <shellapi.h>

namespace platform {

// Asks for the count, then for each path twice: its length without the terminating null, then its
// text into one byte more, which resize cuts off. DragFinish comes last because it ends the
// handle's use.
std::vector<std::string> TakeDroppedFiles(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        DragQueryFileA(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(path);
    }
    DragFinish(drop);
    return paths;
}

}  // namespace platform
