// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of zendrik-render.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/render/wav_writer.h"

namespace zrender {

struct Options {
    std::string plugin;  // empty: the zendrik.so beside the tool
    std::string loop;
    std::string preset;
    std::string midi;
    std::string notes;
    std::string out;
    std::optional<double> tempo;
    // The loop's timing, written into the program like the loop.
    std::optional<int32_t> bars;
    std::optional<int32_t> parts;
    std::optional<double> loopTempo;
    bool lock = false;
    int32_t rate = 44100;
    int32_t block = 512;
    double tail = 1.0;
    SampleFormat format = SampleFormat::Float32;
    bool info = false;
    bool help = false;
};

// Throws InputError for unknown options, bad values and impossible combinations.
Options ParseOptions(const std::vector<std::string>& arguments);
const char* UsageText();

}  // namespace zrender
