// The plug-in's one setting outside the host's project: where the preset folder is.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Nothing while the setting has never been written.
std::optional<std::string> ReadPresetPath();
// Replaces the stored value in one step; false when it could not be stored.
bool WritePresetPath(const std::string& path);
// Where presets go when no dialog can ask the user, created on demand.
std::string DefaultPresetFolder();

}  // namespace platform
