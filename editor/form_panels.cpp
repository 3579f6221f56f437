#include "editor/form_panels.h"

#include "editor/panel_context.h"

namespace zendrik {

namespace {

// A panel that shows only the background beneath it.
std::unique_ptr<Panel> PlainPanel(PanelId id) {
    auto panel = std::make_unique<Panel>(PlaceOf(id));
    panel->set_visible(id != PanelId::kPresetList);
    return panel;
}

}  // namespace

std::unique_ptr<Panel> MakeStandardPanel(PanelContext&, PanelId id) {
    switch (id) {
        default:
            return PlainPanel(id);
    }
}

}  // namespace zendrik
