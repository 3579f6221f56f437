// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record_repair.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/shared_field.h"

namespace zendrik {

namespace {

// Speeds beyond this are no musical pitch and only risk absurd read steps.
constexpr float kMaxPitch = 64.0f;
// Upper limit of a step's length; RepairPattern cuts finite values above it to this.
constexpr float kMaxLength = 64.0f;

template <size_t N>
void TerminateText(char (&text)[N]) {
    // Only a text that fills the whole field loses its last character; one that already ends
    // within it is untouched.
    if (std::memchr(text, 0, N) == nullptr) text[N - 1] = '\0';
}

template <class T>
void Clamp(T& value, T low, T high) {
    value = std::clamp(value, low, high);
}

void RepairFloat(float& value, float low, float high, float fallback) {
    // The finite test comes first because clamp would let a NaN through. Infinities take the
    // fallback too, not the nearer limit.
    value = std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

void RepairMarkers(EffectProgram& r) {
    // Clamping can make neighbours equal: in a wave of 1000, markers 1200 and 1500 both become
    // 1000, and the strict test below then fails.
    for (int32_t& m : r.markers) Clamp(m, 0, r.waveLength);
    bool increasing = true;
    // Only markers 0 to partCount must increase; those above it need only lie within the wave.
    for (int i = 1; i <= r.partCount; ++i) increasing = increasing && r.markers[i] > r.markers[i - 1];
    if (increasing) return;
    for (int i = 0; i < kMarkerCount; ++i) {
        // The product is 64-bit so that it cannot overflow. Markers above partCount land on the
        // wave's end: 1000 frames in 3 parts give 0, 333, 666, 1000, 1000 and so on.
        r.markers[i] = static_cast<int32_t>(int64_t{r.waveLength} * std::min(i, r.partCount) / r.partCount);
    }
}

void RepairPattern(Pattern& p, int partCount) {
    for (int s = 0; s < kStepCount; ++s) {
        // The first 2 * partCount steps may name no part above partCount; later steps may go up to
        // kMaxParts. With 8 parts, a 9 in step 15 becomes 8, while in step 16 the limit is
        // kMaxParts.
        const int highest = s < 2 * partCount ? partCount : kMaxParts;
        if (p.steps[s] > highest) p.steps[s] = static_cast<uint8_t>(highest);
        RepairFloat(p.lengths[s], 0.0f, kMaxLength, 2.0f);
        RepairFloat(p.pitches[s], -kMaxPitch, kMaxPitch, 1.0f);
        RepairFloat(p.volumes[s], 0.0f, 1.0f, 1.0f);
    }
    RepairFloat(p.scratch, 0.0f, 1.0f, 0.0f);
}

void CopyPatternShared(Pattern& to, const Pattern& from) {
    // The pattern's spare bytes are not copied here; CopyRecordShared does that itself.
    StoreSharedArray(to.steps, from.steps);
    StoreSharedArray(to.lengths, from.lengths);
    StoreSharedArray(to.pitches, from.pitches);
    StoreSharedArray(to.volumes, from.volumes);
    StoreShared(to.scratch, LoadShared(from.scratch));
}

}  // namespace

void RepairRecord(EffectProgram& r) {
    TerminateText(r.wavePath);
    TerminateText(r.name);
    // Must come before the markers and patterns are repaired: RepairMarkers divides by partCount
    // and indexes with it, and RepairPattern takes its step limit from it.
    Clamp(r.partCount, kMinParts, kMaxParts);
    Clamp(r.bars, kMinBars, kMaxBars);
    RepairFloat(r.tempo, kRecordMinTempo, kRecordMaxTempo, kDefaultTempo);
    // Raised before RepairMarkers, which uses it as the upper limit of every marker and as the
    // length to spread over.
    if (r.waveLength < kDefaultWaveLength) r.waveLength = kDefaultWaveLength;
    RepairMarkers(r);
    // The editor draws these in boxes of the ranges it sets, by products that must not overflow.
    Clamp(r.attack, 0, kMaxAttack);
    Clamp(r.release, 0, kMaxAttack);
    Clamp(r.fade, 0, kMaxFade);
    RepairFloat(r.grooveAmount, 0.0f, 1.0f, 0.0f);
    // Written sign-extended from 8 bits and read by its low byte: every reader then sees the same groove.
    r.grooveIndex = static_cast<int8_t>(r.grooveIndex);
    for (int k = 0; k < kPatternCount; ++k) RepairPattern(r.pattern(k), r.partCount);
}

void CopyRecordShared(EffectProgram& to, const EffectProgram& from) {
    StoreSharedArray(to.wavePath, from.wavePath);
    StoreSharedArray(to.name, from.name);
    StoreSharedArray(to.markers, from.markers);
    // The address goes along with the copy, so both records then refer to the same samples.
    StoreShared(to.sampleData, LoadShared(from.sampleData));
    StoreSharedArray(to.spare270, from.spare270);
    StoreShared(to.waveLength, LoadShared(from.waveLength));
    StoreShared(to.word278, LoadShared(from.word278));
    StoreShared(to.partCount, LoadShared(from.partCount));
    StoreShared(to.bars, LoadShared(from.bars));
    StoreShared(to.tempo, LoadShared(from.tempo));
    StoreShared(to.attack, LoadShared(from.attack));
    StoreShared(to.release, LoadShared(from.release));
    StoreShared(to.fade, LoadShared(from.fade));
    StoreSharedArray(to.spare294, from.spare294);
    StoreShared(to.tempoLock, LoadShared(from.tempoLock));
    StoreSharedArray(to.spare2A4, from.spare2A4);
    StoreSharedArray(to.grooveOffsets, from.grooveOffsets);
    StoreShared(to.grooveAmount, LoadShared(from.grooveAmount));
    StoreShared(to.grooveIndex, LoadShared(from.grooveIndex));
    StoreSharedArray(to.spare320, from.spare320);
    for (int k = 0; k < kPatternCount; ++k) CopyPatternShared(to.pattern(k), from.pattern(k));
    // Stops before kPreviewPattern, so the preview pattern's spare bytes are not copied by this
    // loop.
    for (int k = 0; k < kPreviewPattern; ++k) StoreSharedArray(to.keyPatterns[k].spare, from.keyPatterns[k].spare);
    StoreSharedArray(to.spare3AC8, from.spare3AC8);
}

void SaveSnapshot(EffectProgram& to, const EffectProgram& live) {
    // The copy has to come first, since it brings the live sampleData address with it, which is
    // cleared below. The status words are cleared because the copy leaves whatever `to` held.
    // These are plain writes, so `to` must be a record that no other thread is using.
    CopyRecordShared(to, live);
    to.keysDown = 0;
    to.refreshRequests = 0;
    to.sampleData = 0;
}

}  // namespace zendrik
