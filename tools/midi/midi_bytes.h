// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a Standard MIDI File, for the tools that write one (the demo's
// song, the slicer's groove): numbers, the meta events they use, the chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zmidi {

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes);
// A delta time or a length: seven bits a byte, the highest first; at most 0x0FFFFFFF.
void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value);

// Meta events, each after `delta` ticks.
void AppendTrackName(std::vector<uint8_t>& track, uint32_t delta, const std::string& name);
void AppendTempo(std::vector<uint8_t>& track, uint32_t delta, uint32_t microsPerQuarter);  // 24 bits
void AppendFourFourTime(std::vector<uint8_t>& track, uint32_t delta);
void AppendEndOfTrack(std::vector<uint8_t>& track, uint32_t delta);

// The header chunk, then one track chunk for each of `tracks`.
std::vector<uint8_t> MidiFile(uint16_t format, uint16_t ticksPerQuarter,
                              const std::vector<std::vector<uint8_t>>& tracks);

}  // namespace zmidi
