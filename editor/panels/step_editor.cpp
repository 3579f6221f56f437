// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/step_editor.h"

#include <algorithm>
#include <cmath>

#include "editor/panels/parts_geometry.h"
#include "editor/panels/pitch_table.h"
#include "editor/shared_operations.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

using parts::kWidth;
using platform::MouseEvent;

// The kind a step drag has while these modifier keys are held.
DragKind KindForModifiers(unsigned shift, uint8_t editMode) {
    // The first match wins, so Ctrl beats Alt and Alt beats Shift when several are held. With none
    // held the edit mode is cast directly, so its values must equal those of the drag kinds.
    if (shift & platform::kCtrl) return DragKind::kStepPart;
    if (shift & platform::kAlt) return DragKind::kStepPitch;
    if (shift & platform::kShift) return DragKind::kStepVolume;
    return static_cast<DragKind>(editMode);
}

bool IsStepKind(DragKind kind) { return kind >= DragKind::kStepPart && kind <= DragKind::kStepVolume; }

}  // namespace

int StepEditor::UsedSteps() const { return zendrik::UsedSteps(context_.record); }

// The -1 ends the callers' loops, which run while the step is not negative. With 8 parts (16
// steps) and an interval of 4, step 2 leads to 6, 10, 14 and then -1. The interval must be
// positive, or these loops would never advance.
int StepEditor::Repeat(int d) const {
    const int next = d + context_.state.stepInterval;
    return context_.state.everyInterval && next < UsedSteps() ? next : -1;
}

void StepEditor::MouseDown(Canvas& canvas, const MouseEvent& event) {
    EditorState& state = context_.state;
    const int n2 = UsedSteps();
    // StepEdit later measures the interval from this step, so it stays fixed for the whole drag.
    state.anchorStep = static_cast<uint8_t>(n2 * event.x / kWidth);
    if (event.y >= parts::kIntervalTop) {
        const int s = LastNoteAtOrBefore(pattern(), n2 * (event.x - 4) / kWidth);
        if (s < 0) return;
        state.dragKind = DragKind::kStepLength;
        state.dragAnchor = s;
        // The length is set at the press, so a click without a move is enough; StepEdit is called
        // below in the same way.
        DragLength(canvas, s, event.x, event.shift);
        return;
    }
    if (event.button == platform::MouseButton::kRight) {
        Reverse(canvas);
        return;
    }
    columns_.DrawIntervalMarks(canvas, state.anchorStep, true);
    if (state.editMode == kPitchMode) ComputeFitAllPitch(context_.record, context_.engine.CurrentTiming());
    if (state.editMode >= kPartsMode && state.editMode <= kVolumeMode)
        state.dragKind = static_cast<DragKind>(state.editMode);
    if (IsStepKind(state.dragKind)) StepEdit(canvas, event);
}

void StepEditor::Reverse(Canvas& canvas) {
    // The first note reversed may lie before the pressed step: a press on step 5 with the last
    // note on 3 starts at 3, then repeats on 7 and 11 with an interval of 4. Direction is the sign
    // of the pitch, so the speed stays.
    for (int s = LastNoteAtOrBefore(pattern(), context_.state.anchorStep); s >= 0; s = Repeat(s)) {
        StoreShared(pattern().pitches[s], -LoadShared(pattern().pitches[s]));
        columns_.DrawDirection(canvas, s);
    }
}

void StepEditor::StepEdit(Canvas& canvas, const MouseEvent& event) {
    EditorState& state = context_.state;
    const DragKind kind = KindForModifiers(event.shift, state.editMode);
    // The test follows the order in KindForModifiers: Alt means pitch only without Ctrl. MouseDown
    // does this only in Pitch mode, while Alt can start a pitch edit in other modes or midway
    // through a drag.
    if (!(event.shift & platform::kCtrl) && (event.shift & platform::kAlt)) {
        ComputeFitAllPitch(context_.record, context_.engine.CurrentTiming());
    }
    state.dragKind = kind;
    const int n2 = UsedSteps();
    int d = n2 * event.x / kWidth;
    // A pitch or volume edit acts on the note that sounds at the pointer; a
    // pointer beyond the panel (the mouse is captured) scans from the last step.
    if (kind != DragKind::kStepPart) d = LastNoteAtOrBefore(pattern(), std::min(d, kStepCount - 1));
    // Only steps a whole number of intervals from the anchor react, on either side of it: anchor 5
    // with interval 4 allows 1, 5, 9 and 13.
    if (d < 0 || d >= n2 || (d - state.anchorStep) % state.stepInterval != 0) return;
    const int y = std::clamp(event.y - parts::kStepTop, 0, 120);
    state.editedIndex = d;
    switch (kind) {
        case DragKind::kStepPart: SetParts(canvas, d, y); break;
        case DragKind::kStepPitch: SetPitches(canvas, d, y); break;
        case DragKind::kStepVolume: SetVolumes(canvas, d, y); break;
        default: break;
    }
}

void StepEditor::SetParts(Canvas& canvas, int d, int y) {
    const int n = LoadShared(context_.record.partCount);
    // The top gives 16, y 55 gives 8, and 110 or more gives 0, an empty step. Anything above the
    // part count is cut to it.
    int g = std::clamp(16 - y * 16 / 110, 0, n);
    if (d == 0 && g == 0) g = 1;  // step 0 is never emptied
    for (; d >= 0; d = Repeat(d)) {
        StoreShared(pattern().steps[d], static_cast<uint8_t>(g));
        columns_.RedrawStep(canvas, d);
        // The note before gets a new fit tick: its time now ends here.
        if (const int before = d > 0 ? LastNoteAtOrBefore(pattern(), d - 1) : -1; before >= 0) {
            columns_.DrawPitch(canvas, before);
        }
        // Repeated steps take successive parts and wrap to 1: with 8 parts, a start at 7 gives 7,
        // 8, 1, 2.
        g = g < n ? g + 1 : 1;
    }
}

void StepEditor::SetPitches(Canvas& canvas, int d, int y) {
    // Row 0 covers y 0 to 4 and fits the pitch; y 60 gives row 13, which is slot 12 below, and y
    // 120 gives row 26.
    const int row = y * 26 / 120;
    for (; d >= 0; d = Repeat(d)) {
        if (LoadShared(pattern().steps[d]) == 0) continue;
        if (row == 0) {
            FitPitch(context_.record, context_.engine.CurrentTiming(), context_.state.curPattern, d);
        } else {
            const float old = LoadShared(pattern().pitches[d]);
            const float value = PitchSlot(row - 1);
            StoreShared(pattern().pitches[d], old > 0.0f ? value : -value);
        }
        columns_.DrawLengths(canvas);
        columns_.DrawPitch(canvas, d);
    }
}

void StepEditor::SetVolumes(Canvas& canvas, int d, int y) {
    for (; d >= 0; d = Repeat(d)) {
        if (LoadShared(pattern().steps[d]) == 0) continue;
        StoreShared(pattern().volumes[d], static_cast<float>(120 - y) / 120.0f);
        columns_.DrawVolume(canvas, d);
    }
}

void StepEditor::DragLength(Canvas& canvas, int s, int x, unsigned shift) {
    const int n2 = UsedSteps();
    const bool natural = shift & platform::kRightHeld;
    const LoopTiming timing = context_.engine.CurrentTiming();
    const int p = context_.state.curPattern;
    context_.state.editedIndex = s;
    // Dragging left of the note holds its end 4 pixels past the step's start, so the length cannot
    // turn negative.
    x = std::max(x, parts::StepX(s, n2) + 4);
    if (natural) {
        AutoLength(context_.record, timing, p, s);
    } else {
        // The pointer becomes a position in steps, less the note's own step: with 16 steps, the
        // middle of the panel is 8, so a note on 6 gets length 2.
        StoreShared(pattern().lengths[s],
                    static_cast<float>(n2) / kWidth * static_cast<float>(x) - static_cast<float>(s));
        ClampLength(context_.record, p, s);
    }
    // Read after the clamp, so the repeats copy what the first note really got, and each is then
    // cut to its own room. Natural lengths are instead worked out per note.
    const float length = LoadShared(pattern().lengths[s]);
    for (int t = Repeat(s); t >= 0; t = Repeat(t)) {
        if (natural) {
            AutoLength(context_.record, timing, p, t);
        } else {
            StoreShared(pattern().lengths[t], length);
            ClampLength(context_.record, p, t);
        }
    }
    columns_.DrawLengths(canvas);
}

void StepEditor::Wheel(Canvas& canvas, int x, int notches) {
    const uint8_t mode = context_.state.editMode;
    if (mode != kPitchMode && mode != kVolumeMode) return;
    for (int s = LastNoteAtOrBefore(pattern(), std::min(UsedSteps() * x / kWidth, kStepCount - 1)); s >= 0;
         s = Repeat(s)) {
        if (LoadShared(pattern().steps[s]) == 0) continue;
        // Each note moves from its own value, so differences between repeated notes remain until
        // one reaches an end of the range.
        mode == kPitchMode ? TurnPitch(canvas, s, notches) : TurnVolume(canvas, s, notches);
    }
}

// From the row nearest the pitch; row 0 is the highest.
void StepEditor::TurnPitch(Canvas& canvas, int s, int notches) {
    const float old = LoadShared(pattern().pitches[s]);
    int nearest = 0;
    for (int row = 1; row < kPitchRows; ++row) {
        if (std::fabs(kPitchTable[static_cast<size_t>(row)] - std::fabs(old)) <
            std::fabs(kPitchTable[static_cast<size_t>(nearest)] - std::fabs(old)))
            nearest = row;
    }
    // A pitch between two rows, such as a fitted one, lands on the table at the first notch.
    // Positive notches go down the rows, to lower pitches.
    const float value = PitchSlot(std::clamp(nearest + notches, 0, kPitchRows - 1));
    StoreShared(pattern().pitches[s], old > 0.0f ? value : -value);
    columns_.DrawLengths(canvas);
    columns_.DrawPitch(canvas, s);
}

// In the drag's units: volume (120 - y) / 120 for y 0 .. 120.
void StepEditor::TurnVolume(Canvas& canvas, int s, int notches) {
    // Rounding recovers the whole pixel from a float that may fall just short of it; volume 0.75
    // gives y 30, and one notch up stores 91/120.
    const int y = static_cast<int>(std::lround((1.0 - LoadShared(pattern().volumes[s])) * 120.0));
    StoreShared(pattern().volumes[s], static_cast<float>(120 - std::clamp(y + notches, 0, 120)) / 120.0f);
    columns_.DrawVolume(canvas, s);
}

void StepEditor::FinishDrag(Canvas& canvas) {
    const bool partDrag = context_.state.dragKind == DragKind::kStepPart;
    if (partDrag) {
        // ClampLength only shortens, so clamping during the drag would leave a note cut by a part
        // that was placed and removed again before the release.
        for (int s = 0; s < UsedSteps(); ++s) ClampLength(context_.record, context_.state.curPattern, s);
    }
    columns_.DrawIntervalMarks(canvas, 0, false);
    if (partDrag) columns_.DrawLengths(canvas);
}

}  // namespace zendrik
