// SPDX-License-Identifier: GPL-3.0-or-later
// What a new preset folder starts with: the factory presets, the preset
// grooves and the example loop that the presets play, built into the library.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zendrik {

struct FactoryFile {
    std::string_view folder;  // below the preset folder: "", "presetGrooves" or "waveloops"
    std::string_view name;
    std::span<const uint8_t> bytes;
};

std::span<const FactoryFile> FactoryContent();

}  // namespace zendrik
