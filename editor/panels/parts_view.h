// SPDX-License-Identifier: GPL-3.0-or-later
// The parts view: the loop strip and the ruler in every mode;
// below the strip the selected key's steps in Parts, Pitch and Volume mode,
// or the marks editor in Marks mode. Other panels reach it through
// PartsViewCalls.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"
#include "editor/panels/marks_editor.h"
#include "editor/panels/step_columns.h"
#include "editor/panels/step_editor.h"
#include "editor/parts_view_calls.h"

namespace zendrik {

class PartsView : public Panel, public PartsViewCalls {
public:
    explicit PartsView(PanelContext& context);

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseMove(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;
    // After an all-notes-off: every pitch scale and the length lines.
    void RefreshFromEngine(uint32_t requests) override;
    // The playhead follows the selected key's sounding step.
    void Idle() override;
    void MouseWheel(const platform::WheelEvent& event) override;

    void RedrawSteps() override;
    void DrawLengths() override;
    void DrawPitch(int s) override;
    void DrawWaveStrip() override;
    void DrawMarksPanel() override;

private:
    Canvas PanelCanvas() { return context_.form.PanelCanvas(PanelId::kParts); }
    bool MarksMode() const { return context_.state.editMode == kMarksMode; }
    void StartPartPreview(int x);
    int SoundingStep() const;
    void DrawPlayhead(Canvas& canvas, int step, Rgb colour) const;

    PanelContext& context_;
    StepColumns columns_;
    StepEditor steps_;
    MarksEditor marks_;
    int playhead_ = -1;  // the step the playhead marks; -1 while the key is silent
};

}  // namespace zendrik
