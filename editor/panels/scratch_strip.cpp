// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/scratch_strip.h"

#include <algorithm>

#include "engine/numeric.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

// Edits the scratch amount of the selected key's pattern as a horizontal slider. The amount runs
// from 0 to 1 and lives only in the record: the mouse and the wheel store it there, and Paint
// reads it back. A drag lasts as long as dragKind is kScratch, which MouseDown sets and MouseUp
// clears.
constexpr int kTrackLeft = 16;
constexpr int kTrackWidth = 128;  // the amount moves in steps of 1/128
constexpr int kTrackTop = 7;
constexpr int kTrackBottom = 11;

}  // namespace

ScratchStrip::ScratchStrip(PanelContext& context) : Panel(PlaceOf(PanelId::kScratch)), context_(context) {}

void ScratchStrip::Paint(Canvas& c) {
    const float amount = LoadShared(context_.record.pattern(context_.state.curPattern).scratch);
    // An amount of 0.5 ends the bright bar at 0.5 * 128 + 16 = 80.
    const int end = TruncToInt32(static_cast<double>(amount) * kTrackWidth + kTrackLeft);
    // The whole track is dimmed first, which wipes the old bar when the amount shrinks.
    c.FillRect({kTrackLeft, kTrackTop, kTrackLeft + kTrackWidth, kTrackBottom}, kColDim);
    c.FillRect({kTrackLeft, kTrackTop, end, kTrackBottom}, kColBright);
}

void ScratchStrip::MouseDown(const platform::MouseEvent& e) {
    context_.form.StopPreview();
    if (e.button != platform::MouseButton::kLeft) return;
    context_.state.dragKind = DragKind::kScratch;
    // Makes a plain click set the amount; it works only after dragKind is set, as MouseMove checks
    // it.
    MouseMove(e);
}

void ScratchStrip::MouseMove(const platform::MouseEvent& e) {
    if (context_.state.dragKind != DragKind::kScratch) return;
    // Dragging past either end holds the amount at 0 or 1.
    const int steps = std::clamp(e.x - kTrackLeft, 0, kTrackWidth);
    StoreShared(context_.record.pattern(context_.state.curPattern).scratch, static_cast<float>(steps) / kTrackWidth);
    Canvas c = context_.form.PanelCanvas(PanelId::kScratch);
    Paint(c);
}

void ScratchStrip::MouseUp(const platform::MouseEvent&) { context_.state.dragKind = DragKind::kNone; }

void ScratchStrip::MouseWheel(const platform::WheelEvent& e) {
    if (e.sideways) return;
    float& scratch = context_.record.pattern(context_.state.curPattern).scratch;
    // Rounds to the nearest step, as a stored amount may lie between two: 0.3 gives 38.9, so 38.
    // An upward notch is negative and makes it 39.
    const int steps = TruncToInt32(static_cast<double>(LoadShared(scratch)) * kTrackWidth + 0.5);
    StoreShared(scratch, static_cast<float>(std::clamp(steps - e.notches, 0, kTrackWidth)) / kTrackWidth);
    Canvas c = context_.form.PanelCanvas(PanelId::kScratch);
    Paint(c);
}

}  // namespace zendrik
