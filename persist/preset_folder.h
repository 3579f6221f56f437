// The preset folder: the one folder the user chooses, with its sub-folders
// waveloops, presetGrooves and userGrooves.
#pragma once

#include <optional>
#include <string>

namespace zendrik {

// Asks for the folder while none is stored or the stored one has gone; never
// returns without a folder that exists.
std::string GetPresetPath();
// The stored folder when it exists; never asks.
std::optional<std::string> StoredPresetPath();

}  // namespace zendrik
