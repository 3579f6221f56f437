// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/preset_list.h"

#include <cstring>

#include "engine/program_name.h"
#include "engine/text_field.h"
#include "persist/preset_files.h"

namespace zendrik {

namespace {

// Shows the presets in a list box whose first two rows are special: row 0 is the save line, row 1
// the name line, and presets start at row 2. A press selects a row and the release acts on it: a
// preset is loaded or deleted, a special row saves the program or starts the naming. While
// editMode is kNamingMode, typed characters edit row 1 and Enter hands it to Save. In that mode a
// clicked preset only lends its name, its row passing through dragAnchor.
constexpr int kColumns = 5;
constexpr int kItemHeight = 14;
constexpr int kSaveLine = 0;
constexpr int kNameLine = 1;
constexpr int kFirstPreset = 2;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;

std::string ProgramName(const EffectProgram& record) {
    // The length is bounded by the field, so a name that fills it without a closing null is still
    // read correctly.
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

}  // namespace

PresetList::PresetList(PanelContext& context)
    : Panel(PlaceOf(PanelId::kPresetList)),
      context_(context),
      list_(place().width(), place().height(), kColumns, kItemHeight) {
    set_visible(false);
}

void PresetList::OpenList() {
    // The folder is read anew at each opening, which also puts back the two special rows after a
    // naming that was left unfinished.
    list_.SetItems(ListPresetFiles());
    if (visible())
        Redraw();
    else
        context_.form.SetPanelVisible(PanelId::kPresetList, true);
}

void PresetList::Paint(Canvas& canvas) { list_.Paint(canvas, context_.form.font()); }

void PresetList::Redraw() { context_.form.RepaintPanel(PanelId::kPresetList); }

void PresetList::MouseDown(const platform::MouseEvent& event) {
    // Without the focus the typed characters of a name would not come to this panel.
    context_.form.TakeKeyboardFocus();
    // Cleared first, so that a press on the scroll bar or beside the entries leaves the release
    // nothing to act on.
    pressedEntry_ = false;
    if (list_.PressBar({event.x, event.y})) {
        Redraw();
        return;
    }
    const int entry = list_.EntryAt({event.x, event.y});
    if (entry < 0) return;
    pressedEntry_ = true;
    list_.Select(entry);
    PresetListBoxClick();
    Redraw();
}

void PresetList::MouseMove(const platform::MouseEvent& event) {
    const int before = list_.firstColumn();
    list_.DragBar({event.x, event.y});
    // Dragging redraws only when the list has moved to another first column.
    if (list_.firstColumn() != before) Redraw();
}

void PresetList::MouseUp(const platform::MouseEvent& event) {
    list_.ReleaseBar();
    if (!pressedEntry_) return;
    pressedEntry_ = false;
    PresetListBoxMouseUp(event);
}

void PresetList::MouseWheel(const platform::WheelEvent& event) {
    list_.ScrollBy(event.notches);
    Redraw();
}

void PresetList::CharacterTyped(char key) { PresetListBoxKeyPress(key); }

// The selection changed: while naming, the entry clicked is kept for the
// release, and the name line stays selected.
void PresetList::PresetListBoxClick() {
    if (context_.state.editMode != kNamingMode) return;
    // The release then finds the name line selected, not the preset, and so reaches StartNaming
    // instead of loading the preset.
    context_.state.dragAnchor = list_.selected();
    list_.Select(kNameLine);
}

void PresetList::PresetListBoxMouseUp(const platform::MouseEvent& event) {
    if (event.button != platform::MouseButton::kLeft) return;
    const int i = list_.selected();
    if (i >= kFirstPreset) {
        // A copy, since RemoveItem takes the entry out of the list while the name may still be
        // wanted.
        const std::string name = list_.items()[static_cast<size_t>(i)];
        if (event.shift & platform::kAlt) {
            DeletePresetFile(name);
            list_.RemoveItem(i);
            Redraw();
        } else {
            LoadPresetFile(context_.host, name, (event.shift & platform::kShift) != 0);
            context_.form.RepaintAll();
        }
        return;
    }
    // For this vendor the program is saved at once under the name it has, without the naming step.
    if (context_.host.HostVendor() == "Steinberg") {
        Save(ProgramName(context_.record));
    } else {
        StartNaming();
    }
    Redraw();
}

// Also runs for a click made while naming. Clicking a preset puts its name into the name line;
// clicking one of the two special rows puts the program's name back and drops what was typed.
void PresetList::StartNaming() {
    EditorState& state = context_.state;
    state.editMode = kNamingMode;
    list_.SetItem(kSaveLine, "TYPE NAME, PRESS ENTER");
    list_.SetItem(kNameLine, ProgramName(context_.record));
    list_.Select(kNameLine);
    // The anchor is checked against the present list, as it must name an existing preset row. It
    // is cleared once used, so the name is taken over one time.
    if (state.dragAnchor >= kFirstPreset && state.dragAnchor < static_cast<int>(list_.items().size())) {
        list_.SetItem(kNameLine, list_.items()[static_cast<size_t>(state.dragAnchor)]);
        state.dragAnchor = -1;
    }
}

void PresetList::PresetListBoxKeyPress(char key) {
    if (context_.state.editMode != kNamingMode || list_.items().size() < kFirstPreset) return;
    const std::string name = list_.items()[kNameLine];
    if (IsProgramNameChar(key)) {
        // A full name takes no more characters, and a name cannot begin with a space.
        if (name.size() >= kMaxNameLength || (name.empty() && key == ' ')) return;
        list_.SetItem(kNameLine, name + key);
    } else if (key == kBackspace && !name.empty()) {
        list_.SetItem(kNameLine, name.substr(0, name.size() - 1));
    } else if (key == kEnter && !name.empty()) {
        Save(name);
    } else {
        // Other keys, and Backspace or Enter on an empty name, change nothing and need no redraw.
        return;
    }
    Redraw();
}

// The program takes the preset's name, so that the preset loads under it. A
// saved preset shows at once: the list is read again, with the name just saved
// in the name line. A name that cannot be saved keeps the naming open and the
// program its name.
void PresetList::Save(const std::string& name) {
    // Kept because the record must carry the new name while SavePresetFile writes it; the old name
    // goes back if the write fails.
    const std::string previous = ProgramName(context_.record);
    CopyText(context_.record.name, CleanProgramName(name));
    if (!SavePresetFile(context_.record, name)) {
        CopyText(context_.record.name, previous);
        return;
    }
    context_.form.ShowInfoLine();
    context_.state.editMode = kPresetListMode;
    context_.state.dragAnchor = -1;
    // Reading the list again also replaces the prompt that StartNaming wrote into the save line.
    list_.SetItems(ListPresetFiles());
    list_.SetItem(kNameLine, name);
}

}  // namespace zendrik
