#include "persist/waveloops.h"

#include "persist/path_names.h"
#include "persist/preset_folder.h"
#include "platform/paths.h"

namespace zendrik {

std::optional<std::string> WaveloopsPath(std::string_view storedPath) {
    const std::optional<std::string> folder = GetPresetPath();
    if (!folder) return std::nullopt;
    return platform::JoinPath(platform::JoinPath(*folder, "waveloops"), FileStem(storedPath) + ".wav");
}

}  // namespace zendrik
