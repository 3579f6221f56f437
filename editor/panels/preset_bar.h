// SPDX-License-Identifier: GPL-3.0-or-later
// The preset bar: PRESETS opens the preset list, LOADWAVE
// chooses the loop in a file dialog, FIXWAVE switches fixed-wave mode.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"

namespace zendrik {

class PresetBar : public Panel {
public:
    explicit PresetBar(PanelContext& context) : Panel(PlaceOf(PanelId::kPresetBar)), context_(context) {}

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;

private:
    void ToggleFixedWave();
    void LoadWave();
    void OpenPresets();

    PanelContext& context_;
};

}  // namespace zendrik
