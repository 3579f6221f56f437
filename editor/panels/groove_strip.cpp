// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/groove_strip.h"

#include <algorithm>

#include "editor/face/artwork.h"
#include "editor/file_dialog_note.h"
#include "engine/shared_field.h"
#include "persist/groove_library.h"

namespace zendrik {

namespace {

// Shows the record's groove and strength and changes both by mouse. The x of a press picks one of
// two drags, kept with its anchor in the shared EditorState; moves follow that kind, and the
// release finishes the edit and clears it. Strength is stored throughout its drag, with the loop
// timing computed only at the end, while a groove is applied only on release. A wheel notch does a
// whole strength edit at once.
constexpr int kRowHeight = 9;
constexpr int kLastRowTop = 90;  // the image's 99 pixels less one row
constexpr int kFromFile = 10;
constexpr int kLabelZoneRight = 50;
constexpr int kBarLeft = 98;
constexpr int kBarWidth = 78;  // pixels for a strength of 0 .. 1
constexpr Rect kBar{kBarLeft, 2, kBarLeft + kBarWidth, 5};

}  // namespace

void GrooveStrip::Paint(Canvas& canvas) {
    // The label image slides up until the row of the groove in use is at the top: index 3 draws it
    // at y -27.
    context_.form.artwork()
        .list(List::kGrooves)
        .Draw(canvas, 0, {0, -kRowHeight * LoadShared(context_.record.grooveIndex)});
    DrawStrength(canvas);
}

void GrooveStrip::DrawLabels(int top) {
    Canvas canvas = context_.form.PanelCanvas(PanelId::kGrooves);
    context_.form.artwork().list(List::kGrooves).Draw(canvas, 0, {0, top});
}

void GrooveStrip::DrawStrength(Canvas& canvas) const {
    const float amount = LoadShared(context_.record.grooveAmount);
    // The whole bar is dimmed first, so a lowered strength leaves no bright pixels behind; 0.5
    // then fills 39 of the 78.
    canvas.FillRect(kBar, kColDim);
    canvas.FillRect({kBarLeft, kBar.top, kBarLeft + static_cast<int>(kBarWidth * amount), kBar.bottom}, kColBright);
}

// The mouse's y during a choice, kept within the eleven rows below the press.
int GrooveStrip::ChoiceY(int y) const {
    const int anchor = context_.state.dragAnchor;
    return std::clamp(y, anchor, anchor + kLastRowTop);
}

void GrooveStrip::MouseDown(const platform::MouseEvent& event) {
    context_.form.StopPreview();
    if (event.x <= kLabelZoneRight) {
        context_.state.dragKind = DragKind::kGrooveChoice;
        context_.state.dragAnchor = event.y;
        // The list opens with row 0 under the press, whatever groove is in use.
        DrawLabels(0);
        return;
    }
    context_.state.dragKind = DragKind::kGrooveStrength;
    // The kind must be set before this call, which acts on it to store the strength under the
    // press.
    MouseMove(event);
}

void GrooveStrip::MouseMove(const platform::MouseEvent& event) {
    if (context_.state.dragKind == DragKind::kGrooveStrength) {
        const int s = std::clamp(event.x - kBarLeft, 0, kBarWidth);
        StoreShared(context_.record.grooveAmount, static_cast<float>(s * (1.0 / kBarWidth)));
        Canvas canvas = context_.form.PanelCanvas(PanelId::kGrooves);
        DrawStrength(canvas);
    } else if (context_.state.dragKind == DragKind::kGrooveChoice) {
        DrawLabels(context_.state.dragAnchor - ChoiceY(event.y));
    }
}

void GrooveStrip::MouseUp(const platform::MouseEvent& event) {
    EditorState& state = context_.state;
    if (state.dragKind == DragKind::kGrooveChoice) {
        // Half a row is added to round to the nearest one: 13 pixels down gives row 1, 14 gives
        // row 2, and the limit of 90 gives row 10.
        ChooseGroove((ChoiceY(event.y) - state.dragAnchor + kRowHeight / 2) / kRowHeight);
    } else if (state.dragKind == DragKind::kGrooveStrength) {
        context_.engine.ComputeLoopTiming();
    } else {
        return;
    }
    state.dragAnchor = -1;
    state.dragKind = DragKind::kNone;
    if (state.editMode != kMarksMode) context_.form.partsView().RedrawSteps();
}

void GrooveStrip::MouseWheel(const platform::WheelEvent& event) {
    if (event.sideways || event.x <= kLabelZoneRight) return;
    float& amount = context_.record.grooveAmount;
    // The float can fall just short of a whole pixel, so it is rounded, not truncated; otherwise a
    // notch could lose a pixel.
    const int s = static_cast<int>(static_cast<double>(LoadShared(amount)) * kBarWidth + 0.5);
    StoreShared(amount, static_cast<float>(std::clamp(s - event.notches, 0, kBarWidth) * (1.0 / kBarWidth)));
    Canvas canvas = context_.form.PanelCanvas(PanelId::kGrooves);
    DrawStrength(canvas);
    context_.engine.ComputeLoopTiming();
    if (context_.state.editMode != kMarksMode) context_.form.partsView().RedrawSteps();
}

// The groove in use is not read again when it is chosen once more.
void GrooveStrip::ChooseGroove(int row) {
    DisplayTexts& texts = context_.host.displayTexts();
    if (row == kFromFile) {
        // The index becomes 10 only after a file has loaded; otherwise the old groove stays and
        // the repaint below shows it again.
        if (CanChooseFiles(context_.form) && LoadGrooveFile(context_.engine, texts)) {
            StoreShared(context_.record.grooveIndex, int32_t{kFromFile});
            context_.form.ShowInfoLine();
        }
    } else {
        if (row != LoadShared(context_.record.grooveIndex))
            ApplyGroove(context_.engine, texts, static_cast<int8_t>(row));
        context_.form.ShowInfoLine();
    }
    context_.form.RepaintPanel(PanelId::kGrooves);
}

}  // namespace zendrik
