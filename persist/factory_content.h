// SPDX-License-Identifier: GPL-3.0-or-later
// Giving a preset folder the factory presets, the preset grooves and their loop.
#pragma once

#include <string>

namespace zendrik {

// [ui] Writes each factory file into folder (creating its sub-folders) unless a
// file of that name is there already, so the user's own files are never replaced.
void InstallFactoryContent(const std::string& folder);

}  // namespace zendrik
