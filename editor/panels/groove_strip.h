// SPDX-License-Identifier: GPL-3.0-or-later
// The groove strip: the groove in use as a drop-down that is
// dragged open, and the strength bar beside it.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"

namespace zendrik {

class GrooveStrip : public Panel {
public:
    explicit GrooveStrip(PanelContext& context) : Panel(PlaceOf(PanelId::kGrooves)), context_(context) {}

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseMove(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;
    // Over the strength bar a notch moves the strength by one of its 78 pixels; up raises it.
    void MouseWheel(const platform::WheelEvent& event) override;

private:
    void DrawLabels(int top);
    void DrawStrength(Canvas& canvas) const;
    int ChoiceY(int y) const;
    void ChooseGroove(int row);

    PanelContext& context_;
};

}  // namespace zendrik
