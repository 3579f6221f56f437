// SPDX-License-Identifier: GPL-3.0-or-later
// Loop length and step grid: where each of the 64 grid steps begins, in
// frames, moved by the groove; entry 64 closes the second pass.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/effect_program.h"

namespace zendrik {

inline constexpr int kGridEntries = 65;
// Keeps 2 × loopLength and every grid sum inside 32 bits whatever rate and tempo say.
inline constexpr int32_t kMaxLoopLength = 1 << 29;

struct LoopTiming {
    int32_t loopLength = 0;
    int32_t stepGrid[kGridEntries] = {};
    // Loop frames per grid frame at pitch 1: the loop's rate over the host's. Every
    // read advance and every comparison of loop frames with grid frames uses it.
    double readRatio = 1.0;
};

// [any] The audio thread recomputes the grid when the host tempo moves a locked loop.
// The grid alone: its read ratio is 1, that of a loop at the host's rate.
LoopTiming ComputeTiming(const EffectProgram& record, float sampleRate) noexcept;

// [any] A rate of 0 or less (the default loop, a file that states none) or a
// host rate that is no rate plays the loop frame for frame.
double ReadRatio(int32_t loopRate, float hostRate) noexcept;

// Hands whole grids from the user-interface thread to the audio thread: a block
// never plays a half-written grid. Three slots: one the writer fills, one waiting,
// one the audio thread reads (and may recompute itself under the tempo lock).
class TimingExchange {
public:
    // [ui] Any thread but the audio thread.
    void Publish(const LoopTiming& timing);
    // [audio] At the start of a block.
    LoopTiming& TakeLatest() noexcept;

private:
    static constexpr uint8_t kFresh = 4;
    std::mutex writerLock_;  // hosts may send chunks and edits from two threads
    LoopTiming slots_[3];
    uint8_t writeSlot_ = 0;
    uint8_t readSlot_ = 1;
    std::atomic<uint8_t> waiting_{2};
};

}  // namespace zendrik
