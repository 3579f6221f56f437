// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/edit_mode_strip.h"

#include <iterator>

#include "editor/face/artwork.h"

namespace zendrik {

namespace {

// Turns a press into a row by its height, sets that row's mode in the shared EditorState and, when
// the mode has changed, redraws what depends on it. Paint lights only the button whose mode
// matches the state, so the state alone decides what is lit. The button table lines up with the
// rows, the empty one included.
constexpr int kRowHeight = 29;
constexpr int kUnusedRow = 3;

struct ModeButton {
    uint8_t mode;
    int litImage;
    Point at;
};

// By row; row 3 has no button.
constexpr ModeButton kButtons[] = {
    {kPartsMode, 0, {0, 0}},   {kVolumeMode, 1, {0, 36}}, {kPitchMode, 2, {0, 72}}, {0, -1, {}},
    {kMarksMode, 3, {0, 127}},
};

}  // namespace

EditModeStrip::EditModeStrip(PanelContext& context) : Panel(PlaceOf(PanelId::kLeftButtons)), context_(context) {}

void EditModeStrip::Paint(Canvas& c) {
    for (const ModeButton& button : kButtons) {
        if (button.litImage >= 0 && button.mode == context_.state.editMode) {
            context_.form.artwork().list(List::kLeftButtons).Draw(c, button.litImage, button.at);
        }
    }
}

// Any button. Marks recomputes the zoom view even when it is already on.
void EditModeStrip::MouseDown(const platform::MouseEvent& e) {
    context_.form.StopPreview();
    const int row = e.y / kRowHeight;
    // y 87 to 115 is row 3, the gap above Marks: a press there stops the preview but leaves the
    // mode and the drag state alone.
    if (row == kUnusedRow) return;
    EditorState& state = context_.state;
    const uint8_t old = state.editMode;
    if (row >= 0 && row < static_cast<int>(std::size(kButtons))) {
        state.editMode = kButtons[row].mode;
        if (state.editMode == kMarksMode) context_.form.ComputeZoomColumns();
    }
    state.dragAnchor = -1;
    state.dragKind = DragKind::kNone;
    // A press on the current button ends here with nothing redrawn.
    if (state.editMode != old) ShowNewMode();
}

void EditModeStrip::ShowNewMode() {
    FormServices& form = context_.form;
    form.RepaintPanel(PanelId::kLeftButtons);
    form.RepaintPanel(PanelId::kPresetBar);
    if (context_.state.editMode == kMarksMode) {
        form.partsView().DrawMarksPanel();
    } else {
        form.partsView().RedrawSteps();
    }
    if (form.PanelVisible(PanelId::kPresetList)) form.SetPanelVisible(PanelId::kPresetList, false);
}

}  // namespace zendrik
