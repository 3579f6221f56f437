// SPDX-License-Identifier: GPL-3.0-or-later
// A loop as the plug-in reads it: its samples through the engine's own wave
// reader, and where its format and sample bytes lie in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/wave_format.h"

namespace zslice {

struct LoopFile {
    std::string path;          // as given
    std::string absolutePath;  // what a preset names
    int32_t frames = 0;
    int32_t rate = 0;
    std::vector<float> left;
    std::vector<float> right;  // the same as left for a mono loop
    zendrik::WaveLayout layout;
    std::vector<uint8_t> format;  // the "fmt " chunk's body, byte for byte
    std::vector<uint8_t> data;    // the sample bytes of the frames read

    // The channels mixed to one, for finding hits.
    std::vector<float> Mono() const;
};

// Throws SliceError with the reader's message, or the plug-in's "To short" for
// 320 frames or fewer.
LoopFile ReadLoop(const std::string& path);

}  // namespace zslice
