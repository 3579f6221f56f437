#include "editor/form_panels.h"

namespace zendrik {

// Every panel paints only the background until its own painting is written.
std::unique_ptr<Panel> MakeStandardPanel(TeditorForm&, PanelId id) {
    auto panel = std::make_unique<Panel>(PlaceOf(id));
    panel->set_visible(id != PanelId::kPresetList);
    return panel;
}

}  // namespace zendrik
