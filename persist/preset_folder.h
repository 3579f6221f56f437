// SPDX-License-Identifier: GPL-3.0-or-later
// The preset folder: the one folder that holds presets, with its sub-folders
// waveloops, presetGrooves and userGrooves.
#pragma once

#include <optional>
#include <string>

namespace zendrik {

// [ui] The stored folder while it exists. On first use the default folder is
// made, given the factory content and stored without asking; the user is asked
// only when that folder cannot be made, or when the stored one has gone. After
// a cancel there is no folder for the rest of the session: nothing, and no
// further question.
std::optional<std::string> GetPresetPath();

// [ui] The stored folder when it exists; never asks and never makes one.
std::optional<std::string> StoredPresetPath();

// [ui] The info line's note that the session has no preset folder, handed out once.
std::optional<std::string> TakePresetFolderNote();

// [ui] Starts a new session, as a new host process does: a declined question may be asked again.
void StartPresetFolderSession();

}  // namespace zendrik
