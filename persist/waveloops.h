// SPDX-License-Identifier: GPL-3.0-or-later
// Where a loop that presets name is looked for when it is not at its stored path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zendrik {

// [ui] The preset folder's waveloops + the stored path's file name with ".wav"
// (a Windows path works as well as a POSIX one); nothing without a preset folder.
// The file need not exist.
std::optional<std::string> WaveloopsPath(std::string_view storedPath);
// [ui] The same in a given preset folder.
std::string WaveloopsPathIn(const std::string& presetFolder, std::string_view storedPath);

}  // namespace zendrik
