// SPDX-License-Identifier: GPL-3.0-or-later
// Groove files the user saves from the markers and loads back, through the
// save and open dialogs; they start in the preset folder's userGrooves.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/effect_program.h"
#include "engine/groove_derive.h"
#include "engine/shared_field.h"
#include "persist/groove_library.h"
#include "persist/path_names.h"
#include "persist/preset_folder.h"
#include "persist/read_file.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace zendrik {

namespace {

// Without a preset folder the dialogs start where the dialog program chooses.
std::string UserGrooves() {
    // GetPresetPath may put its own folder question to the user and install the factory files, so
    // this can show a dialog before the file dialog opens.
    const std::optional<std::string> folder = GetPresetPath();
    return folder ? platform::JoinPath(*folder, "userGrooves") : std::string();
}

}  // namespace

void SaveGrooveFile(BeatEngine& engine, DisplayTexts& texts) {
    const EffectProgram& r = engine.record();
    // The loop's file name becomes the suggested groove name: /loops/funk.wav suggests funk.gro.
    if (!NamesWaveFile(r.wavePath)) return;
    int32_t markers[kMarkerCount];
    // Each marker is read as a shared field into a local array, so the derivation works on values
    // that no longer change under it.
    for (int i = 0; i < kMarkerCount; ++i) markers[i] = LoadShared(r.markers[i]);
    int8_t offsets[kGrooveEntries];
    DeriveGrooveOffsets(markers, LoadShared(r.partCount), offsets);
    const std::string name = FileStem(r.wavePath);
    const std::string folder = UserGrooves();
    const std::string fileName = name + ".gro";
    const std::optional<std::string> chosen = platform::ChooseFileToSave(
        folder.empty() ? fileName : platform::JoinPath(folder, fileName), "gro", {"Groovefiles", "*.gro"});
    // After a cancelled dialog or a failed write the info line keeps its text.
    if (!chosen || !platform::WriteFileAtomically(*chosen, offsets, sizeof offsets)) return;
    texts.grooveName = "Saved to File " + name + ".gro";
}

// All checks come before the first write to the record, so a cancelled dialog, an unreadable file
// or one shorter than kGrooveEntries leaves the groove and its name as they were.
bool LoadGrooveFile(BeatEngine& engine, DisplayTexts& texts) {
    const std::optional<std::string> chosen =
        platform::ChooseFileToOpen(UserGrooves(), {"Groovefile (*.gro)", "*.gro"});
    if (!chosen) return false;
    const std::optional<std::vector<uint8_t>> bytes = ReadFileStart(*chosen, kGrooveEntries);
    if (!bytes || bytes->size() < kGrooveEntries) return false;
    int8_t offsets[kGrooveEntries];
    for (int i = 0; i < kGrooveEntries; ++i) {
        // The byte is made signed before the clamp: 0xFF means -1, while read as 255 it would end
        // at the upper limit.
        offsets[i] =
            static_cast<int8_t>(std::clamp<int>(static_cast<int8_t>((*bytes)[i]), -kMaxGrooveShift, kMaxGrooveShift));
    }
    // The offsets go in first, so that the timing computed next already follows the new groove.
    StoreSharedArray(engine.record().grooveOffsets, offsets);
    engine.ComputeLoopTiming();
    texts.grooveName = "From File " + FileStem(*chosen) + ".gro";
    return true;
}

}  // namespace zendrik
