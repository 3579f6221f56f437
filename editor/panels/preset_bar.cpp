// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/preset_bar.h"

#include <optional>
#include <string>

#include "editor/dropped_files.h"
#include "editor/face/artwork.h"
#include "editor/file_dialog_note.h"
#include "engine/wave_reader.h"
#include "persist/loop_loading.h"
#include "persist/path_names.h"
#include "platform/dialogs.h"

namespace zendrik {

namespace {

// Offers three buttons side by side: one opens the preset list, one loads a loop from a file, one
// toggles fixed-wave mode. Paint lays an unlit picture over each button that is not active, so a
// lit button is simply one left uncovered. Loading goes from the file dialog through a trial read
// to LoadLoopFile, and the panels that depend on the loop are refreshed only after that.
enum PreImage { kPresetsUnlit, kLoadWaveUnlit, kFixWaveUnlit };

// MouseDown tests these left edges from right to left: x from 153 is FIXWAVE, 71 to 152 LOADWAVE,
// 1 to 70 PRESETS, and x = 0 does nothing.
constexpr int kLoadWaveLeft = 71;
constexpr int kFixWaveLeft = 153;

// The drive and folder of the loop, where the dialog starts; empty without a loop.
std::string LoopFolder(const EffectProgram& record) {
    if (!NamesWaveFile(record.wavePath)) return {};
    const std::string path = record.wavePath;
    // Cuts the file name off the end and keeps the separator: "C:\loops\beat.wav" has 17
    // characters, its name 8, which leaves the 9 of "C:\loops\".
    return path.substr(0, path.size() - FileNameOf(path).size());
}

// A file the wave reader refuses would leave the record without its loop:
// its message is shown instead, and the loop that plays stays.
bool ReadableLoop(const std::string& path) {
    // A reader of its own, dropped on return, so the trial leaves the engine's loop alone.
    WaveReader probe;
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = 0;
    int32_t rate = 0;
    if (!probe.ReadWave(path.c_str(), left, right, frames, rate)) {
        platform::ShowMessage(probe.LastMessage());
        return false;
    }
    // The loop must be longer than kDefaultWaveLength; one of exactly that length is refused.
    if (frames <= kDefaultWaveLength) {
        platform::ShowMessage("To short");
        return false;
    }
    return true;
}

}  // namespace

void PresetBar::Paint(Canvas& canvas) {
    const ImageList& images = context_.form.artwork().list(List::kPresetButtons);
    const uint8_t mode = context_.state.editMode;
    if (mode != kPresetListMode && mode != kNamingMode) images.Draw(canvas, kPresetsUnlit, {0, 0});
    images.Draw(canvas, kLoadWaveUnlit, {70, 0});
    if (!context_.host.fixedWaveMode()) images.Draw(canvas, kFixWaveUnlit, {152, 0});
}

void PresetBar::MouseDown(const platform::MouseEvent& event) {
    context_.form.StopPreview();
    if (event.x >= kFixWaveLeft) {
        ToggleFixedWave();
    } else if (event.x >= kLoadWaveLeft) {
        LoadWave();
    } else if (event.x >= 1) {
        OpenPresets();
    }
}

void PresetBar::ToggleFixedWave() {
    // A reference into the host, so the flip changes the host's own setting, which Paint reads
    // back.
    bool& fixedWave = context_.host.fixedWaveMode();
    fixedWave = !fixedWave;
    context_.form.RepaintPanel(PanelId::kPresetBar);
}

void PresetBar::LoadWave() {
    if (!CanChooseFiles(context_.form)) return;
    const std::optional<std::string> chosen =
        platform::ChooseFileToOpen(LoopFolder(context_.record), {"Wavefile (*.wav)", "*.wav"});
    // A cancelled dialog ends here, with nothing changed.
    if (!chosen) return;
    const std::string path = *PathToLoad({*chosen});
    if (!ReadableLoop(path)) return;
    LoadLoopFile(context_.engine, context_.host.displayTexts(), path);
    // Comes after the load and before the parts view is repainted, so that the columns belong to
    // the new loop when it draws.
    context_.form.ComputeZoomColumns();
    context_.form.RepaintPanel(PanelId::kPresetBar);
    context_.form.RepaintPanel(PanelId::kParts);
    context_.form.ShowInfoLine();
}

void PresetBar::OpenPresets() {
    // Set before the repaints, because Paint leaves the PRESETS picture out by this mode. The
    // anchor is cleared so that a later naming does not pick up an entry clicked in an earlier
    // one.
    context_.state.editMode = kPresetListMode;
    context_.state.dragAnchor = -1;
    context_.form.RepaintPanel(PanelId::kPresetBar);
    context_.form.RepaintPanel(PanelId::kLeftButtons);
    context_.form.presetList().OpenList();
}

}  // namespace zendrik
