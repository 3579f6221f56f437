// SPDX-License-Identifier: GPL-3.0-or-later
// The Beat record: one program of the plug-in. Its bytes are the program
// chunk and the preset file, so the layout below is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zendrik {

inline constexpr int kRecordSize = 15056;
inline constexpr int kPatternCount = 33;  // 32 keys and the editor's preview
inline constexpr int kPreviewPattern = 32;
inline constexpr int kStepCount = 32;
inline constexpr int kMarkerCount = 17;
inline constexpr int kWavePathSize = 525;
inline constexpr int kNameSize = 27;

// The units and ranges of the fields below. Positions and durations in the
// loop are frames (samples of one channel) at the loop's own rate.

// waveLength: the silent default loop's length.
inline constexpr int kDefaultWaveLength = 320;
// partCount.
inline constexpr int kMinParts = 4;
inline constexpr int kMaxParts = 16;
// bars: of four beats each.
inline constexpr int kMinBars = 1;
inline constexpr int kMaxBars = 9;
inline constexpr int kBeatsPerBar = 4;
// tempo, in beats per minute. The control panel sets the editor's range. A
// host's tempo taken under the tempo lock may lie outside it, so a repaired
// record keeps the wider range (every tempo a host sensibly sends). The loop
// timing takes any positive tempo: it bounds the loop length itself.
inline constexpr float kDefaultTempo = 120.0f;
inline constexpr float kEditorMinTempo = 60.0f;
inline constexpr float kEditorMaxTempo = 260.0f;
inline constexpr float kRecordMinTempo = 1.0f;
inline constexpr float kRecordMaxTempo = 10000.0f;
// attack, release, fade: frames, as the marks editor sets them.
inline constexpr int kMaxAttack = 441;  // also the release's
inline constexpr int kMaxFade = 44100;
// grooveOffsets: in 1/240 of a part; a groove derived from the markers or
// read from a groove file stays within half a part (one grid entry) either way.
inline constexpr int kGrooveUnitsPerPart = 240;
inline constexpr int kMaxGrooveShift = kGrooveUnitsPerPart / 2;

// Bits of refreshRequests.
inline constexpr uint32_t kRefreshTempo = 1;
inline constexpr uint32_t kRefreshKeyLamps = 2;
inline constexpr uint32_t kRefreshAllNotesOff = 4;
inline constexpr uint32_t kRefreshEverything = 8;

struct Pattern {
    uint8_t steps[kStepCount];  // part number per step, 0 = empty
    float lengths[kStepCount];  // in steps, fractions allowed
    float pitches[kStepCount];  // speed ratio; 0 or negative plays from the part's end
    float volumes[kStepCount];  // 0 to 1
    float scratch;              // 0 to 1, for the whole pattern
};

struct StoredPattern {
    Pattern pattern;
    uint8_t spare[12];
};

class EffectProgram {
public:
    EffectProgram();

    Pattern& pattern(int k) { return k < kPreviewPattern ? keyPatterns[k].pattern : previewPattern; }
    const Pattern& pattern(int k) const { return k < kPreviewPattern ? keyPatterns[k].pattern : previewPattern; }

    char wavePath[kWavePathSize] = {};
    char name[kNameSize] = {};
    int32_t markers[kMarkerCount] = {};  // part borders, frames into the loop
    uint32_t sampleData = 0;             // always 0: an address here would make every save differ
    uint8_t spare270[4] = {};
    int32_t waveLength = 0;  // frames
    int32_t word278 = 0;     // carried with the loop in fixed-wave mode, otherwise unused
    int32_t partCount = 0;   // kMinParts to kMaxParts
    int32_t bars = 0;        // kMinBars to kMaxBars
    float tempo = 0.0f;      // beats per minute, kRecordMinTempo to kRecordMaxTempo
    int32_t attack = 0;      // frames, 0 to kMaxAttack
    int32_t release = 0;     // frames, 0 to kMaxAttack
    int32_t fade = 0;        // frames after a key's note-off, 0 to kMaxFade
    uint8_t spare294[4] = {};
    uint32_t keysDown = 0;
    uint32_t refreshRequests = 0;
    int32_t tempoLock = 0;
    uint8_t spare2A4[52] = {};
    int8_t grooveOffsets[64] = {};  // per grid entry, in 1/kGrooveUnitsPerPart of a part
    float grooveAmount = 0.0f;      // 0 to 1, the weight of the offsets
    int32_t grooveIndex = 0;
    uint8_t spare320[4] = {};
    StoredPattern keyPatterns[kPreviewPattern] = {};
    Pattern previewPattern = {};  // its spare bytes do not fit the record
    uint8_t spare3AC8[8] = {};
};

static_assert(sizeof(Pattern) == 0x1A4);
static_assert(sizeof(StoredPattern) == 432);
static_assert(sizeof(EffectProgram) == kRecordSize);
static_assert(offsetof(EffectProgram, name) == 0x20D);
static_assert(offsetof(EffectProgram, markers) == 0x228);
static_assert(offsetof(EffectProgram, sampleData) == 0x26C);
static_assert(offsetof(EffectProgram, waveLength) == 0x274);
static_assert(offsetof(EffectProgram, word278) == 0x278);
static_assert(offsetof(EffectProgram, partCount) == 0x27C);
static_assert(offsetof(EffectProgram, bars) == 0x280);
static_assert(offsetof(EffectProgram, tempo) == 0x284);
static_assert(offsetof(EffectProgram, attack) == 0x288);
static_assert(offsetof(EffectProgram, release) == 0x28C);
static_assert(offsetof(EffectProgram, fade) == 0x290);
static_assert(offsetof(EffectProgram, keysDown) == 0x298);
static_assert(offsetof(EffectProgram, refreshRequests) == 0x29C);
static_assert(offsetof(EffectProgram, tempoLock) == 0x2A0);
static_assert(offsetof(EffectProgram, grooveOffsets) == 0x2D8);
static_assert(offsetof(EffectProgram, grooveAmount) == 0x318);
static_assert(offsetof(EffectProgram, grooveIndex) == 0x31C);
static_assert(offsetof(EffectProgram, keyPatterns) == 0x324);
static_assert(offsetof(EffectProgram, previewPattern) == 0x3924);
static_assert(offsetof(Pattern, lengths) == 0x20);
static_assert(offsetof(Pattern, pitches) == 0xA0);
static_assert(offsetof(Pattern, volumes) == 0x120);
static_assert(offsetof(Pattern, scratch) == 0x1A0);

// A record names a wave file: a Windows drive path ("c:...") or a POSIX absolute path.
bool NamesWaveFile(const char* path);

}  // namespace zendrik
