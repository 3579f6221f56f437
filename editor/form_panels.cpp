// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/form_panels.h"

#include "editor/panel_context.h"
#include "editor/panels/control_panel.h"
#include "editor/panels/edit_mode_strip.h"
#include "editor/panels/groove_strip.h"
#include "editor/panels/parts_view.h"
#include "editor/panels/pattern_buttons.h"
#include "editor/panels/pattern_chooser.h"
#include "editor/panels/preset_bar.h"
#include "editor/panels/preset_list.h"
#include "editor/panels/scratch_strip.h"

namespace zendrik {

// Maps a panel id to its concrete class and hands the new panel to the caller, who owns it. Every
// panel is built from the same context reference, so the context has to outlive them all.
std::unique_ptr<Panel> MakeStandardPanel(PanelContext& context, PanelId id) {
    switch (id) {
        case PanelId::kControls: return std::make_unique<ControlPanel>(context);
        case PanelId::kLeftButtons: return std::make_unique<EditModeStrip>(context);
        case PanelId::kDownButtons: return std::make_unique<PatternButtons>(context);
        case PanelId::kChooser: return std::make_unique<PatternChooser>(context);
        case PanelId::kScratch: return std::make_unique<ScratchStrip>(context);
        case PanelId::kGrooves: return std::make_unique<GrooveStrip>(context);
        case PanelId::kPresetList: return std::make_unique<PresetList>(context);
        case PanelId::kPresetBar: return std::make_unique<PresetBar>(context);
        case PanelId::kParts: return std::make_unique<PartsView>(context);
    }
    // Only a value cast from outside the enumerators gets here. EditorForm::panel dereferences its
    // stored pointer without a null test, so a new id needs its own case before a form uses it.
    return nullptr;  // every id has its case above
}

}  // namespace zendrik
