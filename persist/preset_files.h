// SPDX-License-Identifier: GPL-3.0-or-later
// Preset files: any file of exactly one Beat record's size in the preset folder.
#pragma once

#include <string>
#include <vector>

#include "engine/effect_program.h"
#include "persist/preset_owner.h"

namespace zendrik {

// "CLICK HERE TO SAVE", an empty entry, then every preset file by its full file name,
// in the order names are read (persist/name_order.h).
std::vector<std::string> ListPresetFiles();
// Shift held (or no loop loaded) switches fixed-wave mode off first.
void LoadPresetFile(PresetOwner& owner, const std::string& entryName, bool shift);
// False when the name is empty or holds a character outside the program-name
// set, or when the file could not be written; an existing file of that name
// is then left as it was.
bool SavePresetFile(const EffectProgram& record, const std::string& name);
void DeletePresetFile(const std::string& entryName);

}  // namespace zendrik
