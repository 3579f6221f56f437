// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/examples/demo_song.h"

#include <iterator>
#include <string>

namespace examples {

namespace {

constexpr uint32_t kTicksPerQuarter = 480;
constexpr uint32_t kTicksPerBar = 4 * kTicksPerQuarter;
constexpr uint32_t kMicrosPerQuarter = 500000;  // 120 BPM, the loop's own tempo
constexpr uint8_t kVelocity = 127;              // the loop at its recorded level

struct HeldKey {
    int note;
    int firstBar;  // counted from 1
    int bars;
};

// Keys in playing order, each held for whole bars, one after the other.
const HeldKey kDemoKeys[] = {
    {36, 1, 2},  // the loop as recorded
    {37, 3, 1},  // the last beat backwards
    {38, 4, 1},  // kicks an octave down, snares lower
    {39, 5, 1},  // stutter
    {40, 6, 2},  // swung
    {36, 8, 1},  // the loop again
};

void BigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void VariableLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void Meta(std::vector<uint8_t>& track, uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
    VariableLength(track, delta);
    track.insert(track.end(), {0xFF, type});
    VariableLength(track, static_cast<uint32_t>(data.size()));
    track.insert(track.end(), data.begin(), data.end());
}

void Name(std::vector<uint8_t>& track, const std::string& name) {
    Meta(track, 0, 0x03, {name.begin(), name.end()});
}

void Chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    file.insert(file.end(), type, type + 4);
    BigEndian(file, static_cast<uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
}

uint32_t SongTicks() {
    const HeldKey& last = kDemoKeys[std::size(kDemoKeys) - 1];
    return static_cast<uint32_t>(last.firstBar - 1 + last.bars) * kTicksPerBar;
}

std::vector<uint8_t> TempoTrack() {
    std::vector<uint8_t> track;
    Name(track, "Zendrik demo");
    Meta(track, 0, 0x58, {4, 2, 24, 8});  // 4/4
    std::vector<uint8_t> tempo;
    BigEndian(tempo, kMicrosPerQuarter, 3);
    Meta(track, 0, 0x51, tempo);
    Meta(track, SongTicks(), 0x2F, {});
    return track;
}

// Note-offs are note-ons of velocity 0, so that the whole track runs on one status byte.
std::vector<uint8_t> NoteTrack() {
    std::vector<uint8_t> track;
    Name(track, "Zendrik keys");
    uint32_t now = 0;
    bool statusSent = false;
    auto note = [&](uint32_t tick, int key, uint8_t velocity) {
        VariableLength(track, tick - now);
        now = tick;
        if (!statusSent) track.push_back(0x90);
        statusSent = true;
        track.insert(track.end(), {static_cast<uint8_t>(key), velocity});
    };
    for (const HeldKey& k : kDemoKeys) {
        const auto start = static_cast<uint32_t>(k.firstBar - 1) * kTicksPerBar;
        note(start, k.note, kVelocity);
        note(start + static_cast<uint32_t>(k.bars) * kTicksPerBar, k.note, 0);
    }
    Meta(track, 0, 0x2F, {});
    return track;
}

}  // namespace

std::vector<uint8_t> DemoMidiFile() {
    std::vector<uint8_t> header;
    BigEndian(header, 1, 2);  // format 1
    BigEndian(header, 2, 2);  // tracks
    BigEndian(header, kTicksPerQuarter, 2);
    std::vector<uint8_t> file;
    Chunk(file, "MThd", header);
    Chunk(file, "MTrk", TempoTrack());
    Chunk(file, "MTrk", NoteTrack());
    return file;
}

}  // namespace examples
