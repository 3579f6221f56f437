// SPDX-License-Identifier: GPL-3.0-or-later
// The preset list (PresetListBox): the presets of the preset folder over the
// parts view, loaded with a click, deleted with Alt+click, and the save line
// where the current program is named and saved.
#pragma once

#include "editor/kit/list_box.h"
#include "editor/panel.h"
#include "editor/panel_context.h"
#include "editor/preset_list_calls.h"

namespace zendrik {

class PresetList : public Panel, public PresetListCalls {
public:
    explicit PresetList(PanelContext& context);

    void OpenList() override;

    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void MouseMove(const platform::MouseEvent& event) override;
    void MouseUp(const platform::MouseEvent& event) override;
    void MouseWheel(const platform::WheelEvent& event) override;
    void CharacterTyped(char key) override;

    const ListBox& list() const { return list_; }

private:
    void PresetListBoxClick();
    void PresetListBoxMouseUp(const platform::MouseEvent& event);
    void PresetListBoxKeyPress(char key);
    void StartNaming();
    void Save(const std::string& name);
    void Redraw();

    PanelContext& context_;
    ListBox list_;
    bool pressedEntry_ = false;  // the press selected an entry, so its release acts
};

}  // namespace zendrik
