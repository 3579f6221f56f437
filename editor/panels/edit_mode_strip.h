// SPDX-License-Identifier: GPL-3.0-or-later
// The edit-mode strip: the Parts, Volume, Pitch and Marks buttons beside the
// parts view. The artwork shows the buttons; the panel lights the current one.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"

namespace zendrik {

class EditModeStrip : public Panel {
public:
    explicit EditModeStrip(PanelContext& context);

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;

private:
    void ShowNewMode();

    PanelContext& context_;
};

}  // namespace zendrik
