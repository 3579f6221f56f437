// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped onto the editor: the last one becomes the loop, whatever its
// extension (persist/loop_loading.h loads it with the marks file beside it).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zendrik {

// The path a drop loads: the last file's, cut to what the wave path holds.
std::optional<std::string> PathToLoad(const std::vector<std::string>& paths);

}  // namespace zendrik
