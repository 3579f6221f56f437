// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/shared_operations.h"

#include <algorithm>
#include <cmath>

#include "engine/even_markers.h"
#include "engine/shared_field.h"
#include "engine/voice_requests.h"

namespace zendrik {

namespace {

int32_t PartLength(const EffectProgram& record, int part) {
    return LoadShared(record.markers[part]) - LoadShared(record.markers[part - 1]);
}

}  // namespace

int UsedSteps(const EffectProgram& record) { return 2 * LoadShared(record.partCount); }

int LastNoteAtOrBefore(const Pattern& pattern, int s) {
    for (int k = s; k >= 0; --k) {
        if (LoadShared(pattern.steps[k]) != 0) return k;
    }
    return -1;
}

int NextNoteAfter(const Pattern& pattern, int s, int usedSteps) {
    for (int k = s + 1; k < usedSteps; ++k) {
        if (LoadShared(pattern.steps[k]) != 0) return k;
    }
    return usedSteps;
}

void ClampLength(EffectProgram& record, int p, int s) {
    Pattern& pattern = record.pattern(p);
    if (LoadShared(pattern.steps[s]) == 0) return;
    // A step beyond 2n (set by the resets) gets its room among all 32 steps, so that it
    // still plays on its steps when more parts bring it into use; 2n would leave it none.
    const int used = UsedSteps(record);
    const float room = static_cast<float>(NextNoteAfter(pattern, s, s < used ? used : kStepCount) - s);
    StoreShared(pattern.lengths[s], std::min(LoadShared(pattern.lengths[s]), room));
}

float NaturalLength(const EffectProgram& record, const LoopTiming& timing, int p, int s) {
    const Pattern& pattern = record.pattern(p);
    const uint8_t part = LoadShared(pattern.steps[s]);
    if (part == 0) return 0.0f;
    const double stepFrames = static_cast<double>(timing.stepGrid[s + 1]) - timing.stepGrid[s];
    const double speed = std::fabs(static_cast<double>(LoadShared(pattern.pitches[s])));
    return static_cast<float>(PartLength(record, part) / (speed * timing.readRatio * stepFrames));
}

void AutoLength(EffectProgram& record, const LoopTiming& timing, int p, int s) {
    Pattern& pattern = record.pattern(p);
    if (LoadShared(pattern.steps[s]) == 0) {
        StoreShared(pattern.lengths[s], 1.0f);
        return;
    }
    // A part above the count may end before it starts (its markers cut nothing yet):
    // its note gets no length rather than a negative one, which no record keeps.
    StoreShared(pattern.lengths[s], std::max(0.0f, NaturalLength(record, timing, p, s)));
    ClampLength(record, p, s);
}

void FitPitch(EffectProgram& record, const LoopTiming& timing, int p, int s) {
    Pattern& pattern = record.pattern(p);
    const uint8_t part = LoadShared(pattern.steps[s]);
    if (part == 0) return;
    const int t = NextNoteAfter(pattern, s, UsedSteps(record));
    const double frames = static_cast<double>(timing.stepGrid[t]) - timing.stepGrid[s];
    // A strong groove can leave the note no time (or less than none) before the
    // next: no speed fits, and an endless one would be stored in the record.
    if (!(frames > 0.0)) return;
    StoreShared(pattern.pitches[s], static_cast<float>(PartLength(record, part) / (timing.readRatio * frames)));
}

void ResetMarks(EffectProgram& record, DisplayTexts& texts, bool withDefaults) {
    if (withDefaults) {
        SetEvenMarkers(record);
        texts.marksName = "default";
    } else {
        SpreadInnerMarkers(record);
    }
}

void StartPreview(BeatEngine& engine, uint8_t q) {
    EffectProgram& record = engine.record();
    Pattern& preview = record.pattern(kPreviewPattern);
    const LoopTiming timing = engine.CurrentTiming();
    for (const int s : {0, 8, 16, 24}) {
        StoreShared(preview.steps[s], static_cast<uint8_t>(q + 1));
        StoreShared(preview.pitches[s], 1.0f);
        AutoLength(record, timing, kPreviewPattern, s);
    }
    RequestStart(engine.voice(kPreviewVoice), 1.0f, 0);
}

}  // namespace zendrik
