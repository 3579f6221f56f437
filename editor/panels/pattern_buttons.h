// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern button strip: the every-interval switch and the reset, pitch
// reset and length reset buttons of the selected key's pattern. The artwork
// shows the buttons; the panel lights the switch and shows a held button pressed.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"

namespace zendrik {

class PatternButtons : public Panel {
public:
    explicit PatternButtons(PanelContext& context);

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;

    // In Marks mode the markers; otherwise the pattern: parts 1..16 on the even steps.
    void ResetPattern();

private:
    void ResetMarks();
    void ResetPitches();
    void ResetLengths();

    PanelContext& context_;
};

}  // namespace zendrik
