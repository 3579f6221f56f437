// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/parts_view.h"

#include "editor/panels/parts_geometry.h"
#include "editor/panels/wave_strip.h"
#include "editor/shared_operations.h"
#include "engine/shared_field.h"
#include "engine/voice.h"

namespace zendrik {

using platform::MouseEvent;

// Divides the parts view between the wave strip at the top and, below it, either the step columns
// or the Marks face, as the edit mode says. A press is routed by position and mode and leaves a
// drag kind in the shared EditorState; moves and the release are then routed by that kind alone,
// so a drag goes on outside the zone where it began. MouseUp clears the drag state for every part
// of the view. Idle follows the sounding step with a playhead, and the value it drew last is kept
// in order to erase it.
PartsView::PartsView(PanelContext& context)
    : Panel(PlaceOf(PanelId::kParts)),
      context_(context),
      columns_(context),
      steps_(context, columns_),
      marks_(context) {}

void PartsView::Paint(Canvas& canvas) {
    zendrik::DrawWaveStrip(context_, canvas);
    if (MarksMode()) {
        marks_.DrawMarksPanel(canvas);
    } else {
        columns_.RedrawSteps(canvas);
    }
    DrawBarNumbers(context_, canvas);
    // Draws the step that Idle recorded, not a newly read one, so that Idle later blacks out the
    // right marker.
    DrawPlayhead(canvas, playhead_, kColBright);
    context_.form.ShowInfoLine();
}

// The note that sounds last began, as the audio thread publishes it; none
// while the Voice is idle or waits for its first block.
int PartsView::SoundingStep() const {
    const Voice& voice = context_.engine.voice(context_.state.curPattern);
    // Relaxed loads are enough: the values only place a marker, and a stale one is put right by a
    // later Idle.
    const int8_t state = voice.state.load(std::memory_order_relaxed);
    if (state == kIdle || state == kStart) return -1;
    const int step = voice.soundingStep.load(std::memory_order_relaxed);
    // A step beyond those in use, as after a lower part count, shows no playhead.
    return step < UsedSteps(context_.record) ? step : -1;
}

void PartsView::DrawPlayhead(Canvas& canvas, int step, Rgb colour) const {
    const int n2 = UsedSteps(context_.record);
    if (step < 0 || step >= n2) return;
    // One pixel is left free on each side: step 3 of 16 begins at 126 and ends at 168, so the
    // marker fills 127 up to 167.
    canvas.FillRect(
        {parts::StepX(step, n2) + 1, parts::kPlayheadTop, parts::StepX(step + 1, n2) - 1, parts::kPlayheadBottom},
        colour);
}

// Only the marker that goes out and the one that comes in are drawn.
void PartsView::Idle() {
    const int step = SoundingStep();
    if (step == playhead_) return;
    Canvas canvas = PanelCanvas();
    DrawPlayhead(canvas, playhead_, kBlack);
    playhead_ = step;
    DrawPlayhead(canvas, playhead_, kColBright);
}

void PartsView::MouseDown(const MouseEvent& event) {
    Canvas canvas = PanelCanvas();
    // Only a left press starts the part preview; any other button on the strip goes to the face
    // below.
    if (event.y < parts::kStripBottom && event.button == platform::MouseButton::kLeft) {
        StartPartPreview(event.x);
    } else if (MarksMode()) {
        marks_.MouseDown(canvas, event);
    } else {
        steps_.MouseDown(canvas, event);
    }
}

// The part under x plays on the preview Voice until the button is released.
void PartsView::StartPartPreview(int x) {
    const EffectProgram& r = context_.record;
    const int n = LoadShared(r.partCount);
    const int64_t first = LoadShared(r.markers[0]);
    // The strip spans first to last marker: with 0 and 67,200, x 100 is sample 10,000. If markers
    // 0 and 8000 lie below that and the next does not, two are counted and part 1 plays.
    const int64_t pos = first + (LoadShared(r.markers[n]) - first) * x / parts::kWidth;
    int below = 0;
    while (below <= n && LoadShared(r.markers[below]) < pos) ++below;
    context_.form.StartPreview(static_cast<uint8_t>(below - 1));  // none below: 255, an empty step
    context_.state.dragKind = DragKind::kPartPreview;
}

void PartsView::MouseMove(const MouseEvent& event) {
    Canvas canvas = PanelCanvas();
    switch (context_.state.dragKind) {
        case DragKind::kAttackRelease:
        case DragKind::kFade:
        case DragKind::kZoom:
        case DragKind::kMarker: marks_.MouseMove(canvas, event); break;
        // Here dragAnchor is handed on as the step whose length is dragged, not as a mouse
        // position.
        case DragKind::kStepLength: steps_.DragLength(canvas, context_.state.dragAnchor, event.x, event.shift); break;
        case DragKind::kStepPart:
        case DragKind::kStepPitch:
        case DragKind::kStepVolume: steps_.StepEdit(canvas, event); break;
        default: break;
    }
}

void PartsView::MouseUp(const MouseEvent&) {
    EditorState& state = context_.state;
    // Without a drag there is nothing to finish, and the shared anchors stay untouched.
    if (state.dragKind == DragKind::kNone) return;
    Canvas canvas = PanelCanvas();
    switch (state.dragKind) {
        case DragKind::kSaveGroove:
        case DragKind::kSaveMarks:
        case DragKind::kZoom:
        case DragKind::kMarker: marks_.MouseUp(canvas); break;
        case DragKind::kPartPreview: context_.form.StopPreview(); break;
        case DragKind::kStepPart:
        case DragKind::kStepPitch:
        case DragKind::kStepVolume: steps_.FinishDrag(canvas); break;
        default: break;
    }
    // Cleared only after the calls above, since the Marks face reads the kind to know what to
    // finish.
    state.dragKind = DragKind::kNone;
    state.dragAnchor = -1;
    state.anchorStep = kNoStep;
}

void PartsView::MouseWheel(const platform::WheelEvent& event) {
    // The wheel is ignored during a drag, so two edits never run into each other.
    if (event.sideways || MarksMode() || context_.state.dragKind != DragKind::kNone) return;
    if (event.y < parts::kStepTop || event.y >= parts::kIntervalTop) return;
    Canvas canvas = PanelCanvas();
    steps_.Wheel(canvas, event.x, event.notches);
}

void PartsView::RefreshFromEngine(uint32_t requests) {
    if (!(requests & kRefreshAllNotesOff)) return;
    Canvas canvas = PanelCanvas();
    // Each used step's pitch is drawn before the lengths, which are drawn once for all steps.
    for (int s = 0; s < UsedSteps(context_.record); ++s) columns_.DrawPitch(canvas, s);
    columns_.DrawLengths(canvas);
}

// For callers outside a paint, such as the edit-mode strip: it gets its own canvas and draws the
// steps at once.
void PartsView::RedrawSteps() {
    Canvas canvas = PanelCanvas();
    columns_.RedrawSteps(canvas);
}

void PartsView::DrawLengths() {
    Canvas canvas = PanelCanvas();
    columns_.DrawLengths(canvas);
}

void PartsView::DrawPitch(int s) {
    Canvas canvas = PanelCanvas();
    columns_.DrawPitch(canvas, s);
}

void PartsView::DrawWaveStrip() {
    Canvas canvas = PanelCanvas();
    // The qualifier is needed: the bare name would find this member, which takes no arguments.
    zendrik::DrawWaveStrip(context_, canvas);
}

void PartsView::DrawMarksPanel() {
    Canvas canvas = PanelCanvas();
    marks_.DrawMarksPanel(canvas);
}

}  // namespace zendrik
