/*
 * Turns part markers into a whole MIDI file in memory. MidiFileBytes has Track finish the event
 * stream first, because the chunk header before it needs the track's length. Track takes events at
 * absolute ticks from NoteEvents and writes each as the distance from the one before, which works
 * only because NoteEvents sorts them.
 */
#include "tools/slice/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zslice {

namespace {

constexpr int kTicksPerQuarter = 960;  // a tick is half a millisecond at 120 BPM
constexpr uint8_t kFirstNote = 36;
constexpr uint8_t kVelocity = 100;

struct Event {
    int64_t tick;
    uint8_t status;
    uint8_t note;
    uint8_t velocity;
};

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes seven bits to a byte, highest group first, with the top bit set on all but the last byte.
// 960 splits into 0x40 and 7 and comes out as 0x87 0x40; five groups are enough for 32 bits.
void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

std::vector<Event> NoteEvents(const std::vector<int32_t>& markers, int32_t rate, float tempo) {
    // Each position is rounded from its own frame, not from the tick before, so rounding errors
    // don't add up along the loop. Frame 22050 at rate 44100 and 120 BPM gives 0.5 * 120 / 60 *
    // 960 = 960 ticks.
    const auto tick = [&](int32_t frame) {
        return std::llround(static_cast<double>(frame) / rate * tempo / 60.0 * kTicksPerQuarter);
    };
    std::vector<Event> events;
    // The last marker only ends the last note, so five markers give four notes.
    for (size_t part = 0; part + 1 < markers.size(); ++part) {
        const auto note = static_cast<uint8_t>(kFirstNote + part);
        events.push_back({tick(markers[part]), 0x90, note, kVelocity});
        events.push_back({tick(markers[part + 1]), 0x80, note, 0});
    }
    // A note ends before the next one starts on the same tick.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // On equal ticks the status decides: 0x80 (note off) is less than 0x90 (note on).
        return std::tie(a.tick, a.status) < std::tie(b.tick, b.status);
    });
    return events;
}

std::vector<uint8_t> Track(const std::vector<int32_t>& markers, int32_t rate, float tempo) {
    std::vector<uint8_t> track = {0x00, 0xFF, 0x51, 0x03};
    // MIDI states tempo as microseconds per quarter note: 120 BPM becomes 500000, written in three
    // bytes as 07 A1 20.
    AppendBigEndian(track, static_cast<uint32_t>(std::lround(60'000'000.0 / tempo)), 3);
    track.insert(track.end(), {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});  // 4/4
    int64_t last = 0;
    for (const Event& e : NoteEvents(markers, rate, tempo)) {
        AppendVariableLength(track, static_cast<uint32_t>(e.tick - last));
        track.insert(track.end(), {e.status, e.note, e.velocity});
        last = e.tick;
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return track;
}

}  // namespace

std::vector<uint8_t> MidiFileBytes(const std::vector<int32_t>& markers, int32_t rate, float tempo) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};  // format 0, one track
    AppendBigEndian(file, kTicksPerQuarter, 2);
    const std::vector<uint8_t> track = Track(markers, rate, tempo);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

}  // namespace zslice
