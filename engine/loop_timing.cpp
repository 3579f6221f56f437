// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/loop_timing.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

// Turns tempo, bars and groove into a step grid in frames, and hands finished grids to the audio
// thread by swapping slot indices.
int32_t LoopLengthFrames(float sampleRate, int32_t bars, float tempo) noexcept {
    // The loop lasts bars × beats per bar × 60 / tempo seconds.
    const double frames = static_cast<double>(sampleRate) * (bars * kBeatsPerBar * 60) / static_cast<double>(tempo);
    // Written as a negation so that NaN also gives 0; an infinite length from tempo 0 meets the
    // cap below before the cast.
    if (!(frames > 0.0)) return 0;
    return frames >= kMaxLoopLength ? kMaxLoopLength : static_cast<int32_t>(frames);
}

}  // namespace

LoopTiming ComputeTiming(const EffectProgram& record, float sampleRate) noexcept {
    const int32_t n = ClampParts(LoadShared(record.partCount));
    LoopTiming timing;
    timing.loopLength = LoopLengthFrames(sampleRate, LoadShared(record.bars), LoadShared(record.tempo));
    const float unit = static_cast<float>(timing.loopLength * static_cast<double>(LoadShared(record.grooveAmount)) /
                                          static_cast<double>(n * kGrooveUnitsPerPart));
    for (int i = 0; i < kGridEntries - 1; ++i) {
        // Entries lie half a part apart: with 96000 frames and 16 parts, entry 3 starts at 9000,
        // and an offset of 12 at full groove amount adds 12 × 25 = 300.
        const int64_t base = int64_t{i} * timing.loopLength / (2 * n);
        const double shifted =
            LoadShared(record.grooveOffsets[i]) * static_cast<double>(unit) + static_cast<double>(base);
        timing.stepGrid[i] = TruncToInt32(shifted);
    }
    timing.stepGrid[kGridEntries - 1] = 2 * timing.loopLength;
    return timing;
}

double ReadRatio(int32_t loopRate, float hostRate) noexcept {
    if (loopRate <= 0 || !(hostRate > 0.0f) || !std::isfinite(hostRate)) return 1.0;
    return loopRate / static_cast<double>(hostRate);
}

void TimingExchange::Publish(const LoopTiming& timing) {
    std::lock_guard lock(writerLock_);
    slots_[writeSlot_] = timing;
    // The writer gives up its filled slot and gets back the waiting one, read or not, so the three
    // indices stay distinct and neither side writes into the other's slot.
    const uint8_t previous = waiting_.exchange(writeSlot_ | kFresh, std::memory_order_acq_rel);
    writeSlot_ = previous & 3;
}

LoopTiming& TimingExchange::TakeLatest() noexcept {
    // Without a fresh grid the reader keeps its slot; swapping anyway would bring back an older
    // one.
    if (waiting_.load(std::memory_order_relaxed) & kFresh) {
        const uint8_t fresh = waiting_.exchange(readSlot_, std::memory_order_acq_rel);
        readSlot_ = fresh & 3;
    }
    return slots_[readSlot_];
}

}  // namespace zendrik
