// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/examples/demo_song.h"

#include <iterator>

#include "tools/midi/midi_bytes.h"

namespace examples {

namespace {

constexpr uint16_t kTicksPerQuarter = 480;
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

uint32_t SongTicks() {
    const HeldKey& last = kDemoKeys[std::size(kDemoKeys) - 1];
    return static_cast<uint32_t>(last.firstBar - 1 + last.bars) * kTicksPerBar;
}

std::vector<uint8_t> TempoTrack() {
    std::vector<uint8_t> track;
    zmidi::AppendTrackName(track, 0, "Zendrik demo");
    zmidi::AppendFourFourTime(track, 0);
    zmidi::AppendTempo(track, 0, kMicrosPerQuarter);
    zmidi::AppendEndOfTrack(track, SongTicks());
    return track;
}

// Note-offs are note-ons of velocity 0, so that the whole track runs on one status byte.
std::vector<uint8_t> NoteTrack() {
    std::vector<uint8_t> track;
    zmidi::AppendTrackName(track, 0, "Zendrik keys");
    uint32_t now = 0;
    bool statusSent = false;
    auto note = [&](uint32_t tick, int key, uint8_t velocity) {
        zmidi::AppendVariableLength(track, tick - now);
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
    zmidi::AppendEndOfTrack(track, 0);
    return track;
}

}  // namespace

std::vector<uint8_t> DemoMidiFile() { return zmidi::MidiFile(1, kTicksPerQuarter, {TempoTrack(), NoteTrack()}); }

}  // namespace examples
