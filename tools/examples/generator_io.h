// SPDX-License-Identifier: GPL-3.0-or-later
// What both generators of shipped files need: the plug-in's default record to
// start from, and a file written whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace examples {

// The default program chunk of a fresh instance of the plug-in at `pluginPath`; throws when it
// cannot be loaded or refuses the instance.
std::vector<uint8_t> DefaultRecord(const std::string& pluginPath);

// Throws when the file cannot be written.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace examples
