// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/dropped_files.h"

#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "persist/groove_library.h"
#include "persist/marks_file.h"

namespace zendrik {

std::optional<std::string> PathToLoad(const std::vector<std::string>& paths) {
    if (paths.empty()) return std::nullopt;
    return paths.back().substr(0, kWavePathSize - 1);
}

void LoadDroppedWave(BeatEngine& engine, DisplayTexts& texts, const std::string& path) {
    EffectProgram& record = engine.record();
    CopyText(record.wavePath, path);
    engine.LoadLoop();
    LoadMarksFile(engine, texts);
    if (LoadShared(record.grooveIndex) == 0) ApplyGroove(engine, texts, 0);
}

}  // namespace zendrik
