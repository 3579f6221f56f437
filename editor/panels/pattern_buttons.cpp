// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/pattern_buttons.h"

#include <iterator>

#include "editor/face/artwork.h"
#include "editor/shared_operations.h"
#include "engine/shared_field.h"
#include "persist/groove_library.h"

namespace zendrik {

namespace {

// Turns clicks on a strip of 20-pixel rows into edits of the selected key's pattern. The top row
// flips everyInterval at once. The three rows below only arm a reset on the press, by storing its
// DragKind in the shared editor state; the release runs whatever kind is stored there and clears
// it. The resets write to the record through StoreShared, then have the parts view draw the result
// from the record.
constexpr int kRowHeight = 20;
constexpr int kEveryIntervalImage = 4;  // of leftbutList

struct PushButton {
    DragKind kind;
    Point at;  // of its pressed image; image i of downbutList for button i
};

// The order also ties the entries to the rows: MouseDown takes entry i for row i + 1, and Paint
// takes picture i, so rows, pictures and entries must be reordered together.
constexpr PushButton kButtons[] = {
    {DragKind::kReset, {8, 22}},
    {DragKind::kPitchReset, {24, 44}},
    {DragKind::kLengthReset, {51, 66}},
};

}  // namespace

PatternButtons::PatternButtons(PanelContext& context) : Panel(PlaceOf(PanelId::kDownButtons)), context_(context) {}

void PatternButtons::Paint(Canvas& c) {
    const Artwork& art = context_.form.artwork();
    if (context_.state.everyInterval != 0) art.list(List::kLeftButtons).Draw(c, kEveryIntervalImage, {0, 0});
    for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
        if (kButtons[i].kind == context_.state.dragKind) art.list(List::kDownButtons).Draw(c, i, kButtons[i].at);
    }
}

// Any button.
void PatternButtons::MouseDown(const platform::MouseEvent& e) {
    context_.form.StopPreview();
    const int row = e.y / kRowHeight;
    EditorState& state = context_.state;
    if (row == 0) {
        state.everyInterval = state.everyInterval != 0 ? 0 : 1;
    } else if (row >= 1 && row <= static_cast<int>(std::size(kButtons))) {
        // A press at y = 45 is in row 45 / 20 = 2 and arms entry 1, the pitch reset. From y = 80
        // down nothing is armed, though the panel is still painted.
        state.dragKind = kButtons[row - 1].kind;
    }
    // Paint only adds pictures; what has to disappear goes with the RepaintPanel in MouseUp.
    Canvas c = context_.form.PanelCanvas(PanelId::kDownButtons);
    Paint(c);
}

// The place of the release is not looked at, so moving off a pressed button does not cancel its
// reset.
void PatternButtons::MouseUp(const platform::MouseEvent&) {
    switch (context_.state.dragKind) {
        case DragKind::kReset: ResetPattern(); break;
        case DragKind::kPitchReset: ResetPitches(); break;
        case DragKind::kLengthReset: ResetLengths(); break;
        default: break;
    }
    // Cleared before the repaint, because Paint draws a pressed picture for the kind still stored.
    context_.state.dragKind = DragKind::kNone;
    context_.form.RepaintPanel(PanelId::kDownButtons);  // the artwork returns without the pressed image
}

void PatternButtons::ResetPattern() {
    if (context_.state.editMode == kMarksMode) {
        ResetMarks();
        return;
    }
    EffectProgram& record = context_.record;
    const int p = context_.state.curPattern;
    Pattern& pattern = record.pattern(p);
    for (int s = 0; s < kStepCount; ++s) {
        // Step 6 gets part 6 / 2 + 1 = 4; step 7 gets 0, which is a rest.
        StoreShared(pattern.steps[s], static_cast<uint8_t>(s % 2 == 0 ? s / 2 + 1 : 0));
    }
    // Read once, so that the lengths of one reset rest on one timing. The second loop starts when
    // the whole new row of notes is stored, and AutoLength, which is given the whole record, never
    // meets a half-written pattern.
    const LoopTiming timing = context_.engine.CurrentTiming();
    for (int s = 0; s < kStepCount; ++s) {
        StoreShared(pattern.pitches[s], 1.0f);
        StoreShared(pattern.volumes[s], 1.0f);
        AutoLength(record, timing, p, s);
    }
    StoreShared(pattern.scratch, 0.0f);
    context_.form.partsView().RedrawSteps();
    context_.form.RepaintPanel(PanelId::kScratch);
}

void PatternButtons::ResetMarks() {
    // The qualifier is needed: a bare ResetMarks would find this member, which takes no arguments.
    zendrik::ResetMarks(context_.record, context_.host.displayTexts(), true);
    if (static_cast<int8_t>(LoadShared(context_.record.grooveIndex)) == 0)
        ApplyGroove(context_.engine, context_.host.displayTexts(), 0);
    context_.form.RepaintPanel(PanelId::kParts);
}

void PatternButtons::ResetPitches() {
    Pattern& pattern = context_.record.pattern(context_.state.curPattern);
    for (float& pitch : pattern.pitches) StoreShared(pitch, 1.0f);
    // In Marks mode the pitches are reset as well, but the steps are not on show then, and drawing
    // them would paint over the marks editor.
    if (context_.state.editMode != kMarksMode) context_.form.partsView().RedrawSteps();
}

void PatternButtons::ResetLengths() {
    const LoopTiming timing = context_.engine.CurrentTiming();
    for (int s = 0; s < kStepCount; ++s) AutoLength(context_.record, timing, context_.state.curPattern, s);
    if (context_.state.editMode != kMarksMode) context_.form.partsView().DrawLengths();
}

}  // namespace zendrik
