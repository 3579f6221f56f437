// SPDX-License-Identifier: GPL-3.0-or-later
// The form's panels, in the order they lie on top of each other (the last on top).
#pragma once

#include <array>
#include <memory>

#include "editor/face/form_layout.h"
#include "editor/panel.h"

namespace zendrik {

struct PanelContext;

enum class PanelId {
    kGrooves,      // GrooveStrip
    kScratch,      // ScratchStrip
    kParts,        // PartsView
    kLeftButtons,  // EditModeStrip
    kPresetList,   // PresetList, hidden until the preset browser opens it
    kPresetBar,    // PresetBar
    kDownButtons,  // PatternButtons
    kChooser,      // PatternChooser
    kControls,     // ControlPanel
};

inline constexpr std::array<Rect, 9> kPanelPlaces{
    layout::kGrooves,   layout::kScratch,     layout::kParts,   layout::kLeftButtons, layout::kPresetList,
    layout::kPresetBar, layout::kDownButtons, layout::kChooser, layout::kControls,
};

constexpr const Rect& PlaceOf(PanelId id) { return kPanelPlaces[static_cast<size_t>(id)]; }

// The panel the form puts at `id`: one line per panel in form_panels.cpp.
std::unique_ptr<Panel> MakeStandardPanel(PanelContext& context, PanelId id);

}  // namespace zendrik
