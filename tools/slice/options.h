// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of zendrik-slice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/slice/hit_detection.h"
#include "tools/slice/loop_tempo.h"

namespace zslice {

struct Options {
    std::vector<std::string> inputs;  // loops and folders of loops
    DetectionSettings detection;
    std::optional<int> parts;
    TimingOverrides timing;
    bool snap = true;
    std::string preset;        // a file for one loop, else a folder
    std::string exportSlices;  // a folder
    std::string midi;          // a file for one loop, else a folder
    std::string picture;       // a file for one loop, else a folder
    bool force = false;
    bool help = false;
};

// Throws SliceError for unknown options, bad values and a missing loop.
Options ParseOptions(const std::vector<std::string>& arguments);
const char* UsageText();

}  // namespace zslice
