// The preset folder: the one folder the user chooses, with its sub-folders
// waveloops, presetGrooves and userGrooves.
#pragma once

#include <string>

namespace zendrik {

// Asks for the folder while none is stored or the stored one has gone; never
// returns without a folder that exists.
std::string GetPresetPath();

}  // namespace zendrik
