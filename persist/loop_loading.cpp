// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/loop_loading.h"

#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "persist/groove_library.h"
#include "persist/marks_file.h"

namespace zendrik {

namespace {

// Brings a loop into the engine in an order that matters: the marks are checked against the wave
// length, groove 0 is derived from the markers, and the timing comes last. LoadLoopFile sets the
// path and then takes the same route.
bool GrooveZeroInUse(const EffectProgram& record) { return static_cast<int8_t>(LoadShared(record.grooveIndex)) == 0; }

}  // namespace

void LoadLoop(BeatEngine& engine, DisplayTexts& texts, LoopMarkers markers) {
    const bool read = engine.ReadLoop();
    const bool newLoop = markers == LoopMarkers::kFromMarksFile;
    if (newLoop) LoadMarksFile(engine, texts);
    // A program whose loop cannot be read keeps the groove it stored.
    if ((read || newLoop) && GrooveZeroInUse(engine.record())) DeriveOriginalGroove(engine, texts);
    // Runs after a failed read too.
    engine.ComputeLoopTiming();
}

void LoadLoopFile(BeatEngine& engine, DisplayTexts& texts, const std::string& path) {
    CopyText(engine.record().wavePath, path);
    LoadLoop(engine, texts, LoopMarkers::kFromMarksFile);
}

}  // namespace zendrik
