// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "tools/midi/midi_bytes.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

// A tick is half a millisecond at 120 BPM; slower loops get finer ticks, up to
// the most a header states, so that no note is more than a quarter of a
// millisecond from its part.
constexpr uint32_t kFewestTicksPerQuarter = 960;
constexpr uint32_t kMostTicksPerQuarter = 0x7FFF;
constexpr double kLongestTickUs = 500.0;
constexpr uint8_t kFirstNote = 36;
constexpr uint8_t kVelocity = 100;
// A tempo event holds a quarter's length in 24 bits of microseconds: nothing
// slower than about 3.58 BPM. A slower loop is written at this tempo, its notes
// where they lie in time all the same.
constexpr uint32_t kLongestQuarterUs = 0xFFFFFF;
constexpr uint32_t kLongestDelta = 0x0FFFFFFF;  // what a variable-length number holds

struct Event {
    int64_t tick;
    uint8_t status;
    uint8_t note;
    uint8_t velocity;
};

uint32_t QuarterUs(float tempo) {
    return static_cast<uint32_t>(std::min<long>(std::lround(60'000'000.0 / tempo), kLongestQuarterUs));
}

uint32_t TicksPerQuarter(float tempo) {
    const auto fine = static_cast<uint32_t>(std::ceil(QuarterUs(tempo) / kLongestTickUs));
    return std::clamp(fine, kFewestTicksPerQuarter, kMostTicksPerQuarter);
}

std::vector<Event> NoteEvents(const std::vector<int32_t>& markers, int32_t rate, float tempo) {
    const double ticksPerSecond = 1e6 / QuarterUs(tempo) * TicksPerQuarter(tempo);
    const auto tick = [&](int32_t frame) { return std::llround(static_cast<double>(frame) / rate * ticksPerSecond); };
    std::vector<Event> events;
    for (size_t part = 0; part + 1 < markers.size(); ++part) {
        const auto note = static_cast<uint8_t>(kFirstNote + part);
        events.push_back({tick(markers[part]), 0x90, note, kVelocity});
        events.push_back({tick(markers[part + 1]), 0x80, note, 0});
    }
    // A note ends before the next one starts on the same tick.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return std::tie(a.tick, a.status) < std::tie(b.tick, b.status);
    });
    return events;
}

std::vector<uint8_t> Track(const std::vector<int32_t>& markers, int32_t rate, float tempo) {
    std::vector<uint8_t> track;
    zmidi::AppendTempo(track, 0, QuarterUs(tempo));
    zmidi::AppendFourFourTime(track, 0);
    int64_t last = 0;
    for (const Event& e : NoteEvents(markers, rate, tempo)) {
        if (e.tick - last > kLongestDelta) throw SliceError("the loop is too long for a MIDI file");
        zmidi::AppendVariableLength(track, static_cast<uint32_t>(e.tick - last));
        track.insert(track.end(), {e.status, e.note, e.velocity});
        last = e.tick;
    }
    zmidi::AppendEndOfTrack(track, 0);
    return track;
}

}  // namespace

std::vector<uint8_t> MidiFileBytes(const std::vector<int32_t>& markers, int32_t rate, float tempo) {
    return zmidi::MidiFile(0, static_cast<uint16_t>(TicksPerQuarter(tempo)), {Track(markers, rate, tempo)});
}

}  // namespace zslice
