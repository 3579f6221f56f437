// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel: step interval, copy and paste of the selected key's
// pattern, part count, bar count, the tempo digits and the tempo lock. The
// artwork shows the cells; the panel frames the chosen ones and draws the
// digits and the lock.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"
#include "engine/effect_program.h"

namespace zendrik {

class ControlPanel : public Panel {
public:
    explicit ControlPanel(PanelContext& context);

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseMove(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;
    void RefreshFromEngine(uint32_t requests) override;
    // A notch over a count, the step interval or a tempo digit moves it by one,
    // up raising it, and does what the drag's mouse-up does.
    void MouseWheel(const platform::WheelEvent& event) override;

    // The seven digits, painted over the old ones.
    void DrawTempo();
    void CopyPattern();
    void PastePattern();

private:
    Canvas canvas() { return context_.form.PanelCanvas(PanelId::kControls); }
    void DrawTempo(Canvas& canvas);
    void DrawLock(Canvas& canvas);
    void FlipTempoLock();
    void StartTempoDrag(const platform::MouseEvent& event);
    void DragTempo(int y);
    void DragCell(int x);
    void TurnCell(DragKind kind, int delta);
    void TurnTempo(int x, int delta);
    // The work that waits for the end of a drag of this kind.
    void FinishEdit(DragKind kind);
    void CleanPatternsForPartCount();
    void TakeCutAtPress();
    void SetPartCount(int32_t parts);

    PanelContext& context_;
    // The markers and part count when the part-count drag began.
    int32_t cutAtPress_[kMarkerCount] = {};
    int32_t partsAtPress_ = kMaxParts;
};

}  // namespace zendrik
