// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a program chunk: the host's stored Beat record, checked for its size,
// repaired, and with its loop reloaded (searched for when it has moved) or, in
// fixed-wave mode, the playing loop kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/beat_engine.h"
#include "persist/display_texts.h"

namespace zendrik {

// True when loaded; false (after telling the user) when the data is no Beat record,
// and false, with the program as it was, when loading threw (out of memory).
bool SetChunk(BeatEngine& engine, DisplayTexts& texts, bool& fixedWave, const void* data, int32_t byteSize);
// The same for a host restoring a session, where there may be no one to ask:
// no message and no folder browser; a loop that is not found, neither where
// the record says nor in the waveloops folder, leaves the playing loop
// (fixed-wave mode) and the marks name says so.
bool RestoreChunk(BeatEngine& engine, DisplayTexts& texts, bool& fixedWave, const void* data, size_t byteSize);

}  // namespace zendrik
