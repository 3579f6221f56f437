// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/dropped_files.h"

#include "engine/effect_program.h"

namespace zendrik {

// Picks the path a drop loads, at most kWavePathSize - 1 bytes; an empty drop gives nullopt.
std::optional<std::string> PathToLoad(const std::vector<std::string>& paths) {
    if (paths.empty()) return std::nullopt;
    return paths.back().substr(0, kWavePathSize - 1);
}

}  // namespace zendrik
