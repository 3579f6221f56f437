// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/pattern_chooser.h"

#include <array>

#include "editor/face/artwork.h"
#include "editor/face/keyboard_layout.h"
#include "engine/shared_field.h"
#include "engine/voice_requests.h"

namespace zendrik {

namespace {

// Maps clicks on the drawn keyboard to a key, and uses that key both as the selected pattern and
// as the voice to hold. Two numberings meet here: the test order of keyboard::kKeys, used for hit
// areas and lamp places, and the key number, used for patterns, voices and the bits of keysDown. A
// click updates chooserEntry and curPattern together, and heldKey is -1 or the key held by the
// mouse. Paint lights the selected lamp alone, while DrawKeyGlows redraws the lamps of the whole
// keyboard.
enum LampImage { kSelectedLamp = 0, kHeldLamp = 1, kUnlitLamp = 2, kMidiLamp = 3 };

constexpr int kEntryStride = 5;  // chooserEntry counts the table's integers: five per entry
constexpr int kLastEntry = 31;   // chosen when no key holds the point

// Each key's place in the test order.
constexpr std::array<int, kKeyCount> kOrderOfKey = [] {
    // The inverse of kKeys: if entry 3 holds key 7, order[7] is 3. Each key has to occur once in
    // kKeys, as a key left out would keep 0 and share the lamp place of entry 0.
    std::array<int, kKeyCount> order{};
    for (int i = 0; i < kKeyCount; ++i) order[keyboard::kKeys[i].key] = i;
    return order;
}();

// The first entry that holds the point wins. The last entry is not tested, because it is the
// answer for every point outside the others, borders included.
int EntryAt(Point p) {
    for (int i = 0; i < kLastEntry; ++i) {
        if (keyboard::StrictlyInside(keyboard::kKeys[i].hit, p)) return i;
    }
    return kLastEntry;
}

}  // namespace

PatternChooser::PatternChooser(PanelContext& context) : Panel(PlaceOf(PanelId::kChooser)), context_(context) {}

int PatternChooser::LampImageOfSelected() const { return context_.state.heldKey != -1 ? kHeldLamp : kSelectedLamp; }

void PatternChooser::Paint(Canvas& c) {
    // Undoes the stride: entry 3 is stored as 15, and 15 / 5 is 3 again. A stored value of 160 or
    // more names no key and draws no lamp.
    const int order = context_.state.chooserEntry / kEntryStride;
    if (order < 0 || order >= kKeyCount) return;
    context_.form.artwork().list(List::kKeyLamps).Draw(c, LampImageOfSelected(), keyboard::LampAt(order));
}

void PatternChooser::RefreshFromEngine(uint32_t requests) {
    if (requests & kRefreshKeyLamps) DrawKeyGlows();
}

void PatternChooser::DrawKeyGlows() {
    Canvas c = context_.form.PanelCanvas(PanelId::kChooser);
    const ImageList& lamps = context_.form.artwork().list(List::kKeyLamps);
    const uint32_t sounding = LoadShared(context_.record.keysDown);
    // Unlit lamps are drawn too, since they must cover lamps lit earlier. A key in keysDown shows
    // the MIDI lamp even when it is the selected one.
    for (int k = 0; k < kKeyCount; ++k) {
        int image = kUnlitLamp;
        if (sounding & (uint32_t{1} << k)) {
            image = kMidiLamp;
        } else if (k == context_.state.curPattern) {
            image = LampImageOfSelected();
        }
        lamps.Draw(c, image, keyboard::LampAt(kOrderOfKey[k]));
    }
}

// Any button: a click on another key selects it (a hold moves along); a click on
// the selected key holds it, or lets it go.
void PatternChooser::MouseDown(const platform::MouseEvent& e) {
    FormServices& form = context_.form;
    EditorState& state = context_.state;
    form.StopPreview();
    // Kept before curPattern changes: it decides between toggling the hold and moving it, and
    // names the voice to stop.
    const int old = state.curPattern;
    const int entry = EntryAt({e.x, e.y});
    const int key = keyboard::kKeys[entry].key;
    state.chooserEntry = kEntryStride * entry;
    state.curPattern = static_cast<uint8_t>(key);
    if (key == old) {
        if (state.heldKey == -1) {
            state.heldKey = key;
            StartKeyVoice(key);
        } else {
            state.heldKey = -1;
            StopKeyVoice(key);
        }
        form.RepaintPanel(PanelId::kChooser);
        return;
    }
    if (state.editMode != kMarksMode) form.partsView().RedrawSteps();
    form.RepaintPanel(PanelId::kScratch);
    form.RepaintPanel(PanelId::kChooser);
    // The held key was the one selected before, so its voice is silenced first, then the new key
    // starts and takes over the hold.
    if (state.heldKey != -1) {
        StopKeyVoice(old);
        StartKeyVoice(key);
        state.heldKey = key;
    }
}

void PatternChooser::StartKeyVoice(int key) { RequestStart(context_.engine.voice(key), 1.0f, 0); }

void PatternChooser::StopKeyVoice(int key) { SilenceVoice(context_.engine.voice(key)); }

}  // namespace zendrik
