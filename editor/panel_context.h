// SPDX-License-Identifier: GPL-3.0-or-later
// What a panel sees of the editor: the plug-in through its editor host, the
// engine, the Beat record, the editor state, and the few services of the
// form. Never the form itself, never another panel.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/form_panels.h"
#include "editor/kit/canvas.h"
#include "editor/parts_view_calls.h"
#include "editor/preset_list_calls.h"
#include "engine/beat_engine.h"
#include "engine/effect_program.h"

namespace zendrik {

struct Artwork;
class Font;

class FormServices {
public:
    virtual ~FormServices() = default;
    // A canvas for drawing straight into a panel (its coordinates, clipped to it).
    virtual Canvas PanelCanvas(PanelId id) = 0;
    // Hides and shows the panel: the background returns under it and it paints again.
    virtual void RepaintPanel(PanelId id) = 0;
    virtual void SetPanelVisible(PanelId id, bool visible) = 0;
    virtual bool PanelVisible(PanelId id) const = 0;
    virtual void RepaintAll() = 0;
    virtual void ShowInfoLine() = 0;
    // The info line says text instead, until it is next refreshed.
    virtual void ShowNote(const std::string& text) = 0;
    virtual void StartPreview(uint8_t q) = 0;
    virtual void StopPreview() = 0;
    // The host's tempo, if it gives one, becomes the record's; the loop timing follows.
    virtual void TakeHostTempo() = 0;
    virtual void ComputeZoomColumns() = 0;
    // The window asks the system for the keyboard, so that typed keys reach the form.
    virtual void TakeKeyboardFocus() = 0;
    virtual PartsViewCalls& partsView() = 0;
    virtual PresetListCalls& presetList() = 0;
    virtual const Artwork& artwork() const = 0;
    // The editor's text font (Liberation Sans), at the info line's size.
    virtual Font& font() = 0;
};

struct PanelContext {
    EditorHost& host;
    BeatEngine& engine;
    EffectProgram& record;
    EditorState& state;
    FormServices& form;
};

}  // namespace zendrik
