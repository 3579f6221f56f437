// SPDX-License-Identifier: GPL-3.0-or-later
// Drum loops assembled from one-shot recordings, with the frame of every hit
// known: the truth a slicer is measured against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/slice/drum_kits.h"

namespace zcheck {

enum class SampleType { pcm16, pcm24, float32 };

struct AssembledLoop {
    std::string what;
    int32_t rate = 44100;
    int channels = 2;
    SampleType type = SampleType::pcm16;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<int32_t> hits;  // where each hit starts, a flam at its grace note, in rising order
    int bars = 1;
    int tempo = 120;   // whole beats per minute
    int32_t lead = 0;  // silence before the bars when the file is longer than its bars, else 0
};

// `count` loops, each of another kit, tempo, length, format and style.
std::vector<AssembledLoop> AssembleLoops(const std::vector<Kit>& kits, int count);

// Throws std::runtime_error when the file cannot be written.
void WriteLoop(const std::string& path, const AssembledLoop& loop);

}  // namespace zcheck
