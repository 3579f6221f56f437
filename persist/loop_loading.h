// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a loop: the one way every path takes, the drop, the wave button,
// chunks, presets, session restores and undo. It reads the samples, sets the
// markers, derives groove 0 when that is the groove in use, and publishes the
// grid once, after all of these.
#pragma once

#include <string>

#include "engine/beat_engine.h"
#include "persist/display_texts.h"

namespace zendrik {

// Where the loop's markers come from.
enum class LoopMarkers {
    kFromRecord,     // the record's own, carried over to the loop's length (a program)
    kFromMarksFile,  // the marks file beside the loop, else even markers (a new loop)
};

// [ui] Loads the loop the record's wave path names. With groove 0 in use the
// groove is derived from the markers, and the info line names it; a program's
// loop derives it only when the file could be read.
void LoadLoop(BeatEngine& engine, DisplayTexts& texts, LoopMarkers markers);
// [ui] The loop at `path` as a new loop: the path, cut to what the record holds, then LoadLoop.
void LoadLoopFile(BeatEngine& engine, DisplayTexts& texts, const std::string& path);

}  // namespace zendrik
