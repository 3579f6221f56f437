// Where a host finds things in Zendrik's program chunk, the 15056-byte Beat record.
#pragma once

#include <cstddef>

namespace zrender::record {

inline constexpr size_t kBytes = 15056;
inline constexpr size_t kWavePathAt = 0x000;
// The path fills bytes 0 to 524, so the name starts right behind it at 0x20D (525); its 27 bytes
// in turn end where the markers begin, at 0x228 (552).
inline constexpr size_t kWavePathSize = 525;
inline constexpr size_t kNameAt = 0x20D;
inline constexpr size_t kNameSize = 27;
inline constexpr size_t kMarkersAt = 0x228;
inline constexpr int kMarkerCount = 17;
inline constexpr size_t kWaveLengthAt = 0x274;
inline constexpr size_t kPartCountAt = 0x27C;
inline constexpr size_t kBarsAt = 0x280;
inline constexpr size_t kTempoAt = 0x284;
inline constexpr size_t kTempoLockAt = 0x2A0;
inline constexpr size_t kGrooveOffsetsAt = 0x2D8;
inline constexpr size_t kGrooveAmountAt = 0x318;
inline constexpr size_t kGrooveIndexAt = 0x31C;
inline constexpr int kGrooveFromFile = 10;  // the groove index that keeps stored offsets

inline constexpr size_t kPatternsAt = 0x324;
inline constexpr size_t kPatternSize = 432;
inline constexpr int kSteps = 32;

inline constexpr size_t MarkerAt(int i) { return kMarkersAt + 4 * static_cast<size_t>(i); }
// Neither key nor step is range-checked here or in the functions below; the caller keeps step
// below kSteps.
inline constexpr size_t Pattern(int key) { return kPatternsAt + kPatternSize * static_cast<size_t>(key); }
inline constexpr size_t StepAt(int key, int step) { return Pattern(key) + static_cast<size_t>(step); }
// A pattern opens with 32 one-byte steps, then come 32 four-byte lengths from 0x020 and 32
// four-byte pitches from 0x0A0. LengthAt(1, 2) is 804 + 432 + 32 + 8 = 1276.
inline constexpr size_t LengthAt(int key, int step) {
    return Pattern(key) + 0x020 + 4 * static_cast<size_t>(step);
}
inline constexpr size_t PitchAt(int key, int step) {
    return Pattern(key) + 0x0A0 + 4 * static_cast<size_t>(step);
}

}  // namespace zrender::record
