// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/midi/midi_bytes.h"

namespace zmidi {

namespace {

// Builds a Standard MIDI File in memory by appending bytes to vectors. The public event functions
// form their payload and pass through here, which puts the delta time first, then 0xFF, the type,
// the length and the data. MidiFile finally wraps the finished tracks in chunks.
void AppendMeta(std::vector<uint8_t>& track, uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
    AppendVariableLength(track, delta);
    track.insert(track.end(), {0xFF, type});
    AppendVariableLength(track, static_cast<uint32_t>(data.size()));
    track.insert(track.end(), data.begin(), data.end());
}

// The type must have at least four characters, as exactly four are copied. The length counts the
// data alone, not these eight leading bytes.
void AppendChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    file.insert(file.end(), type, type + 4);
    AppendBigEndian(file, static_cast<uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
}

}  // namespace

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // The highest byte goes first: 500000 in three bytes becomes 07 A1 20. Bits above the
    // requested width are dropped.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    // Groups are collected lowest first; testing at the end makes 0 still yield one byte. For 200
    // they are 0x48 and 0x01, written out as 81 48.
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    // The last byte keeps its high bit clear, which tells a reader that the number ends here.
    out.push_back(groups[0]);
}

void AppendTrackName(std::vector<uint8_t>& track, uint32_t delta, const std::string& name) {
    AppendMeta(track, delta, 0x03, {name.begin(), name.end()});
}

void AppendTempo(std::vector<uint8_t>& track, uint32_t delta, uint32_t microsPerQuarter) {
    std::vector<uint8_t> data;
    AppendBigEndian(data, microsPerQuarter, 3);
    AppendMeta(track, delta, 0x51, data);
}

void AppendFourFourTime(std::vector<uint8_t>& track, uint32_t delta) {
    AppendMeta(track, delta, 0x58, {4, 2, 24, 8});  // a quarter a beat, 24 clocks a click, 8 32nds a quarter
}

void AppendEndOfTrack(std::vector<uint8_t>& track, uint32_t delta) { AppendMeta(track, delta, 0x2F, {}); }

// Tracks are copied as given, so each must already finish with AppendEndOfTrack.
std::vector<uint8_t> MidiFile(uint16_t format, uint16_t ticksPerQuarter,
                              const std::vector<std::vector<uint8_t>>& tracks) {
    std::vector<uint8_t> header;
    AppendBigEndian(header, format, 2);
    AppendBigEndian(header, static_cast<uint32_t>(tracks.size()), 2);
    AppendBigEndian(header, ticksPerQuarter, 2);
    std::vector<uint8_t> file;
    AppendChunk(file, "MThd", header);
    for (const std::vector<uint8_t>& track : tracks) AppendChunk(file, "MTrk", track);
    return file;
}

}  // namespace zmidi
