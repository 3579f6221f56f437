// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern chooser: a drawn keyboard of the 32 keys. Clicking a key
// selects its pattern; clicking the selected key holds it sounding, and again
// lets it go. Lamps show the selected key and the keys sounding from MIDI.
#pragma once

#include "editor/panel.h"
#include "editor/panel_context.h"

namespace zendrik {

class PatternChooser : public Panel {
public:
    explicit PatternChooser(PanelContext& context);

    // Only the selected key's lamp; the other keys show the artwork.
    void Paint(Canvas& canvas) override;
    void MouseDown(const platform::MouseEvent& event) override;
    void RefreshFromEngine(uint32_t requests) override;

    // The lamps of all 32 keys, lit for the keys sounding from MIDI.
    void DrawKeyGlows();

private:
    void StartKeyVoice(int key);
    void StopKeyVoice(int key);
    int LampImageOfSelected() const;

    PanelContext& context_;
};

}  // namespace zendrik
