// SPDX-License-Identifier: GPL-3.0-or-later
// The factory presets: what the instrument can do, on the example loop, which
// the presets name by file name so that the plug-in finds it in the preset
// folder's waveloops folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace examples {

struct FactoryPreset {
    std::string file;
    std::vector<uint8_t> record;
};

// `record` is the default program chunk of a fresh instance.
std::vector<FactoryPreset> FactoryPresets(const std::vector<uint8_t>& record);

}  // namespace examples
