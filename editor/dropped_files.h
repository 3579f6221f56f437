// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped onto the editor: the last one becomes the loop, whatever its
// extension, with the marks file beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/beat_engine.h"
#include "persist/display_texts.h"

namespace zendrik {

// The path a drop loads: the last file's, cut to what the wave path holds.
std::optional<std::string> PathToLoad(const std::vector<std::string>& paths);
// Loads it as the loop, rescaling the markers, then the marks beside it and,
// for groove 0, the groove that follows the markers.
void LoadDroppedWave(BeatEngine& engine, DisplayTexts& texts, const std::string& path);

}  // namespace zendrik
