// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in's settings outside the host's project: where the preset folder
// is, and the editor's scale when the user chooses one.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Nothing while the setting has never been written.
std::optional<std::string> ReadPresetPath();
// Replaces the stored value in one step; false when it could not be stored.
bool WritePresetPath(const std::string& path);
// The setting EditorScale (1 or 2); nothing when it is not set or holds another value.
std::optional<int> ReadEditorScale();
// Where presets go when no dialog can ask the user, created on demand.
std::string DefaultPresetFolder();

}  // namespace platform
