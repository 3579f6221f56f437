// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/waveloops.h"

#include "persist/path_names.h"
#include "persist/preset_folder.h"
#include "platform/paths.h"

namespace zendrik {

// Builds a loop's expected path from the preset folder, waveloops and the stored path's stem,
// without looking at the disk. WaveloopsPath takes the folder from GetPresetPath, which may ask
// the user.
std::string WaveloopsPathIn(const std::string& presetFolder, std::string_view storedPath) {
    return platform::JoinPath(platform::JoinPath(presetFolder, "waveloops"), FileStem(storedPath) + ".wav");
}

std::optional<std::string> WaveloopsPath(std::string_view storedPath) {
    const std::optional<std::string> folder = GetPresetPath();
    if (!folder) return std::nullopt;
    return WaveloopsPathIn(*folder, storedPath);
}

}  // namespace zendrik
