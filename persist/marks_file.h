// SPDX-License-Identifier: GPL-3.0-or-later
// Marks files: the loop's 17 markers beside its WAV file, as path + ".zdk".
#pragma once

#include "engine/beat_engine.h"
#include "persist/display_texts.h"

namespace zendrik {

// True when the markers came from the file; otherwise the even default markers stay.
bool LoadMarksFile(BeatEngine& engine, DisplayTexts& texts);
void SaveMarksFile(BeatEngine& engine, DisplayTexts& texts);

}  // namespace zendrik
