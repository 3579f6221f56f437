// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI Files, format 0 and 1: every channel message at its time in
// seconds by the file's tempo map. Other meta events and system-exclusive
// messages are skipped; a malformed file is refused with the place of the fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/render/score.h"

namespace zrender {

// Throws InputError.
Score ParseMidiFile(const std::vector<uint8_t>& bytes);
// Throws InputError naming the file.
Score ReadMidiFile(const std::string& path);

}  // namespace zrender
