// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/pitch_table.h"

#include <algorithm>
#include <atomic>

#include "editor/shared_operations.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

// One value for every instance and editor of the process; editors of
// several instances may run on different host threads.
std::atomic<float> fitAllSlot{3.0f};

}  // namespace

float PitchSlot(int slot) { return slot == kFitAllSlot ? FitAllPitch() : kPitchTable[static_cast<size_t>(slot)]; }

float FitAllPitch() { return fitAllSlot.load(std::memory_order_relaxed); }

void ComputeFitAllPitch(const EffectProgram& record, const LoopTiming& timing) {
    const int n = LoadShared(record.partCount);
    int64_t shortest = LoadShared(record.waveLength);
    for (int i = 0; i < n; ++i) {
        shortest = std::min<int64_t>(shortest, LoadShared(record.markers[i + 1]) - LoadShared(record.markers[i]));
    }
    int64_t widest = 0;
    for (int i = 0; i + 2 <= UsedSteps(record); ++i) {
        widest = std::max<int64_t>(widest, int64_t{timing.stepGrid[i + 2]} - timing.stepGrid[i]);
    }
    const double span = timing.readRatio * static_cast<double>(widest);  // in loop frames
    fitAllSlot.store(static_cast<float>(static_cast<double>(shortest) / span), std::memory_order_relaxed);
}

}  // namespace zendrik
