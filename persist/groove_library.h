// Grooves: 0 derived from the markers, 1 to 9 preset groove files chosen by
// part count, 10 a groove file chosen by the user.
#pragma once

#include <cstdint>

#include "engine/beat_engine.h"

namespace zendrik {

void ApplyGroove(BeatEngine& engine, int8_t index);
void SaveGrooveFile(BeatEngine& engine);
bool LoadGrooveFile(BeatEngine& engine);

}  // namespace zendrik
