// SPDX-License-Identifier: GPL-3.0-or-later
// The example loop: one bar of 4/4 at 120 BPM, kick, snare and hats, so that
// every sixteenth begins with a hit of its own.
#pragma once

#include <vector>

namespace examples {

inline constexpr int kLoopRate = 44100;
inline constexpr int kLoopFrames = 88200;  // one bar at 120 BPM

struct StereoLoop {
    std::vector<float> left;
    std::vector<float> right;
};

StereoLoop SynthesizeDrumLoop();

}  // namespace examples
