// SPDX-License-Identifier: GPL-3.0-or-later
// The parts view's pitch table: 25 speed ratios from +12 to -12 semitones
// (row 12 is 1.0), and a 26th slot, the fit-all pitch, that every editor of
// the process shares.
#pragma once

#include <array>

#include "engine/effect_program.h"
#include "engine/loop_timing.h"

namespace zendrik {

inline constexpr int kPitchRows = 25;
inline constexpr int kUnityRow = 12;
inline constexpr int kFitAllSlot = 25;

// The stored values, nearly equal-tempered; rows 1 and 15 are as they always were.
inline constexpr std::array<float, kPitchRows> kPitchTable{
    2.0f,       1.881724f,  1.781744f, 1.681664f, 1.587383f,  1.4983f,    1.414117f,  1.334833f,  1.259848f,
    1.189162f,  1.122375f,  1.059388f, 1.0f,      0.9439112f, 0.8909218f, 0.8439312f, 0.7937412f, 0.7491501f,
    0.7071585f, 0.6674665f, 0.629974f, 0.594581f, 0.5611877f, 0.529694f,  0.5f,
};

// [any] Slot 0..24 of the table, or the fit-all pitch for slot 25.
float PitchSlot(int slot);
// [any] The fit-all slot: 3.0 until it is first computed.
float FitAllPitch();
// [ui] The fit-all slot := the smallest part length over the largest two-step
// span of the grid: the speed at which every part fits into two steps.
void ComputeFitAllPitch(const EffectProgram& record, const LoopTiming& timing);

}  // namespace zendrik
