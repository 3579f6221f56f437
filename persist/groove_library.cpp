// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/groove_library.h"

#include <optional>
#include <string>

#include "engine/groove_derive.h"
#include "engine/shared_field.h"
#include "persist/preset_folder.h"
#include "persist/read_file.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace zendrik {

namespace {

constexpr const char* kGrooveNames[] = {"original", "shuffle", "swing1", "swing2", "rushing",
                                        "laidback", "human1",  "human2", "human3", "human4"};
constexpr int8_t kLastPresetGroove = 9;

// The beat number in the preset groove file names. Part counts outside the
// table (a repaired record has none) look for a file of their own count.
int32_t BeatNumber(int32_t parts) {
    // One line for each group of part counts.
    // clang-format off
    switch (parts) {
        case 4: case 8: case 16: return 16;
        case 5: case 10: case 15: return 15;
        case 6: case 9: return 9;
        case 7: case 14: return 14;
        default: return parts;
    }
    // clang-format on
}

void LoadPresetGroove(BeatEngine& engine, DisplayTexts& texts, int8_t index) {
    EffectProgram& r = engine.record();
    const std::string file =
        std::string(kGrooveNames[index]) + "b" + std::to_string(BeatNumber(LoadShared(r.partCount))) + ".gro";
    int8_t offsets[kGrooveEntries] = {};
    StoreSharedArray(r.grooveOffsets, offsets);
    texts.grooveName = "loaderror, set to 0";
    // Without a preset folder the session's note has said why grooves are off.
    const std::optional<std::string> presets = GetPresetPath();
    if (!presets) return;
    const std::string folder = platform::JoinPath(*presets, "presetGrooves");
    const std::optional<std::vector<uint8_t>> bytes = ReadFileStart(platform::JoinPath(folder, file), kGrooveEntries);
    if (!bytes) {
        platform::ShowMessage("No Groove for this Beat & Groove combination.\n If you like, save your Groove named : " +
                              file + " to \n" + folder);
        return;
    }
    // Preset grooves are taken as they are; a short file leaves the rest at 0.
    for (size_t i = 0; i < bytes->size(); ++i) offsets[i] = static_cast<int8_t>((*bytes)[i]);
    StoreSharedArray(r.grooveOffsets, offsets);
    texts.grooveName = "from Preset";
}

}  // namespace

void DeriveOriginalGroove(BeatEngine& engine, DisplayTexts& texts) {
    engine.DeriveOriginalGroove();
    texts.grooveName = "Wavegroove";
}

void ApplyGroove(BeatEngine& engine, DisplayTexts& texts, int8_t index) {
    if (index == 0) {
        DeriveOriginalGroove(engine, texts);
        engine.ComputeLoopTiming();
        return;
    }
    StoreShared(engine.record().grooveIndex, int32_t{index});
    // A groove from a file (10) has no name to read again and keeps its offsets,
    // and so does any index beyond the name table.
    if (index > 0 && index <= kLastPresetGroove) LoadPresetGroove(engine, texts, index);
    engine.ComputeLoopTiming();
}

}  // namespace zendrik
