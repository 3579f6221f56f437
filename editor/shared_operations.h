// SPDX-License-Identifier: GPL-3.0-or-later
// Pattern, marker and preview operations that several panels share. They act
// on the Beat record with single-field stores, since the audio thread reads
// it meanwhile, and on Voices only through their request fields.
#pragma once

#include "engine/beat_engine.h"
#include "engine/effect_program.h"
#include "engine/loop_timing.h"
#include "persist/display_texts.h"

namespace zendrik {

// 2n: the steps of a pattern in use with n parts.
int UsedSteps(const EffectProgram& record);
// The highest step <= s that holds a part, or -1.
int LastNoteAtOrBefore(const Pattern& pattern, int s);
// The first step after s that holds a part, or `usedSteps` when none does.
int NextNoteAfter(const Pattern& pattern, int s, int usedSteps);

// A note's length is cut to reach no further than the next note (or step 2n;
// step 32 for a note beyond step 2n).
void ClampLength(EffectProgram& record, int p, int s);
// How many steps as long as step s the note's part lasts at its pitch; 0 for an empty step.
float NaturalLength(const EffectProgram& record, const LoopTiming& timing, int p, int s);
// A note gets its natural length, cut to the next note; an empty step gets 1.
void AutoLength(EffectProgram& record, const LoopTiming& timing, int p, int s);
// The forward speed at which step s's part exactly fills the time up to the next
// note; a note left no time before the next keeps its pitch.
void FitPitch(EffectProgram& record, const LoopTiming& timing, int p, int s);

// Inner markers spread evenly between the first and the last; with defaults the
// first and last become the wave's start and end, and the marks are "default".
void ResetMarks(EffectProgram& record, DisplayTexts& texts, bool withDefaults);

// Part q + 1 (8-bit: q = 255 gives an empty step) on steps 0, 8, 16 and 24 of
// the preview pattern, played by the preview Voice.
void StartPreview(BeatEngine& engine, uint8_t q);

}  // namespace zendrik
