// SPDX-License-Identifier: GPL-3.0-or-later
// The scratch strip: a slider for the selected key's scratch amount, which
// bends the speed of its pitched notes as they play.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"

namespace zendrik {

class ScratchStrip : public Panel {
public:
    explicit ScratchStrip(PanelContext& context);

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseMove(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;
    // A notch moves the amount by one of the track's 128 steps; up raises it.
    void MouseWheel(const platform::WheelEvent& event) override;

private:
    PanelContext& context_;
};

}  // namespace zendrik
