// SPDX-License-Identifier: GPL-3.0-or-later
// Where a host finds things in Zendrik's program chunk, the 15056-byte Beat
// record: the layout as the test host and the renderer see it from outside,
// and whole fields read and written at those offsets.
// The engine checks its own structure against the same numbers
// (engine/effect_program.h), so the two are written independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zhost::record {

inline constexpr size_t kRecordBytes = 15056;
inline constexpr size_t kWavePathAt = 0x000;
inline constexpr size_t kWavePathSize = 525;
inline constexpr size_t kNameAt = 0x20D;
inline constexpr size_t kNameSize = 27;
inline constexpr size_t kMarkersAt = 0x228;
inline constexpr int kMarkerCount = 17;
inline constexpr size_t kSampleDataAt = 0x26C;  // kept 0: no address of a running instance is stored
inline constexpr size_t kWaveLengthAt = 0x274;
inline constexpr size_t kPartCountAt = 0x27C;
inline constexpr size_t kBarsAt = 0x280;
inline constexpr size_t kTempoAt = 0x284;
inline constexpr size_t kAttackAt = 0x288;
inline constexpr size_t kReleaseAt = 0x28C;
inline constexpr size_t kFadeAt = 0x290;
inline constexpr size_t kKeysDownAt = 0x298;
inline constexpr size_t kRefreshAt = 0x29C;
inline constexpr size_t kTempoLockAt = 0x2A0;
inline constexpr size_t kGrooveOffsetsAt = 0x2D8;
inline constexpr size_t kGrooveAmountAt = 0x318;
inline constexpr size_t kGrooveIndexAt = 0x31C;
inline constexpr int kGrooveFromFile = 10;  // the groove index that keeps stored offsets

inline constexpr size_t kPatternsAt = 0x324;
inline constexpr size_t kPatternSize = 432;
inline constexpr int kSteps = 32;

inline constexpr size_t MarkerAt(int i) { return kMarkersAt + 4 * static_cast<size_t>(i); }
inline constexpr size_t PatternAt(int pattern) { return kPatternsAt + kPatternSize * static_cast<size_t>(pattern); }
inline constexpr size_t StepAt(int pattern, int step) { return PatternAt(pattern) + static_cast<size_t>(step); }
inline constexpr size_t LengthAt(int pattern, int step) {
    return PatternAt(pattern) + 0x020 + 4 * static_cast<size_t>(step);
}
inline constexpr size_t PitchAt(int pattern, int step) {
    return PatternAt(pattern) + 0x0A0 + 4 * static_cast<size_t>(step);
}
inline constexpr size_t VolumeAt(int pattern, int step) {
    return PatternAt(pattern) + 0x120 + 4 * static_cast<size_t>(step);
}
inline constexpr size_t ScratchAt(int pattern) { return PatternAt(pattern) + 0x1A0; }

template <class T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <class T>
void WriteAt(std::vector<uint8_t>& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

}  // namespace zhost::record
