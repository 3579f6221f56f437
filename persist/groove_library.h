// SPDX-License-Identifier: GPL-3.0-or-later
// Grooves: 0 derived from the markers, 1 to 9 preset groove files chosen by
// part count, 10 a groove file chosen by the user.
#pragma once

#include <cstdint>

#include "engine/beat_engine.h"
#include "persist/display_texts.h"

namespace zendrik {

// Groove 0 derived again from the markers and named on the info line; the grid is the caller's to publish.
void DeriveOriginalGroove(BeatEngine& engine, DisplayTexts& texts);
// Index 10 (a groove from a file) keeps its offsets; every index recomputes the timing.
void ApplyGroove(BeatEngine& engine, DisplayTexts& texts, int8_t index);
// Writes the groove of the current markers; the groove that plays stays as it is.
void SaveGrooveFile(BeatEngine& engine, DisplayTexts& texts);
// True when a groove was loaded; the groove strip then sets the index to 10.
bool LoadGrooveFile(BeatEngine& engine, DisplayTexts& texts);

}  // namespace zendrik
