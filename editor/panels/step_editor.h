// SPDX-License-Identifier: GPL-3.0-or-later
// The step editor's mouse rules: part, pitch and volume drags over the step
// columns (the modifier keys switch between them while the drag runs), length
// drags in the bottom band and reversing notes with the right button.
#pragma once

#include "editor/kit/canvas.h"
#include "editor/panel_context.h"
#include "editor/panels/step_columns.h"
#include "platform/editor_window.h"

namespace zendrik {

class StepEditor {
public:
    StepEditor(PanelContext& context, StepColumns& columns) : context_(context), columns_(columns) {}

    // A press below the wave strip in Parts, Pitch or Volume mode.
    void MouseDown(Canvas& canvas, const platform::MouseEvent& event);
    // A move while a part, pitch or volume drag (kinds 20 to 22) runs.
    void StepEdit(Canvas& canvas, const platform::MouseEvent& event);
    // Sets the length of note s (and with every-interval the later ones) to reach x.
    void DragLength(Canvas& canvas, int s, int x, unsigned shift);
    // What a step drag leaves behind at mouse-up.
    void FinishDrag(Canvas& canvas);
    // In Volume mode a notch over a note moves its volume by one of the
    // column's 120 pixels, in Pitch mode its pitch by one row of the pitch
    // table, keeping its direction; up raises. Repeats as a drag does.
    void Wheel(Canvas& canvas, int x, int notches);

private:
    void Reverse(Canvas& canvas);
    void SetParts(Canvas& canvas, int d, int y);
    void SetPitches(Canvas& canvas, int d, int y);
    void SetVolumes(Canvas& canvas, int d, int y);
    void TurnPitch(Canvas& canvas, int s, int notches);
    void TurnVolume(Canvas& canvas, int s, int notches);
    // The next step an edit repeats on, or -1 when it does not repeat.
    int Repeat(int d) const;
    Pattern& pattern() { return context_.record.pattern(context_.state.curPattern); }
    int UsedSteps() const;

    PanelContext& context_;
    StepColumns& columns_;
};

}  // namespace zendrik
