// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI file reader on small files written here byte by byte.
#include "tools/render/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/render/input_error.h"

namespace zrender::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes MIDI files byte by byte in memory, hands them to ParseMidiFile and checks the Score or
// the InputError that comes back. The helpers nest: events joined together go into Track, which
// puts their length in front, and tracks follow a Header. ExpectEvents compares the parsed events
// in order, with tempos and the end time checked beside it. The refusal tests either look for a
// fragment of the error text or just for the exception. Divisions and tempos are picked so that
// the expected seconds can be worked out by hand.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Takes the lowest count bytes of value, highest first: BigEndian(480, 2) gives 01 E0. Higher
// bytes are dropped without notice, and count must not exceed 4, since shifting a 32-bit value by
// 32 or more is undefined.
Bytes BigEndian(uint32_t value, int count) {
    Bytes out;
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return out;
}

// The length is always 6, the size of the three 16-bit fields. The track count is written as given
// and not tied to what follows, which lets a case announce more tracks than it holds.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    return Join(
        {{'M', 'T', 'h', 'd'}, BigEndian(6, 4), BigEndian(format, 2), BigEndian(tracks, 2), BigEndian(division, 2)});
}

// The length is taken from the events, so a track cut short inside an event is still a well-formed
// chunk. A wrong length has to be spelled out by hand, and callers append kEnd themselves.
Bytes Track(const Bytes& events) {
    return Join({{'M', 'T', 'r', 'k'}, BigEndian(static_cast<uint32_t>(events.size()), 4), events});
}

// A delta of 0, then the end-of-track meta event with no data, so the track ends at the tick of
// the event before it.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// The delta comes as ready variable-length bytes, seven bits in each: {0x81, 0x40} is 1 * 128 + 64
// = 192 ticks. The tempo takes three bytes, so 1000000 becomes 0F 42 40.
Bytes Tempo(const Bytes& delta, uint32_t microsPerQuarter) {
    return Join({delta, {0xFF, 0x51, 0x03}, BigEndian(microsPerQuarter, 3)});
}

struct Expected {
    double seconds;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// The size check is an ASSERT because the loop indexes both lists. It leaves just this helper, so
// the calling test goes on to its own checks.
void ExpectEvents(const Score& score, const std::vector<Expected>& expected) {
    ASSERT_EQ(score.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TimedEvent& e = score.events[i];
        EXPECT_DOUBLE_EQ(e.seconds, expected[i].seconds) << "event " << i;
        EXPECT_EQ(e.status, expected[i].status) << "event " << i;
        EXPECT_EQ(e.data1, expected[i].data1) << "event " << i;
        EXPECT_EQ(e.data2, expected[i].data2) << "event " << i;
    }
}

TEST(MidiFile, RunningStatusAndSilentNoteOnsAreNoteOffs) {
    // 96 ticks per quarter at the default 120 BPM: 96 ticks are half a second.
    const Bytes events = Join({
        {0x00, 0x91, 36, 100},                 // note-on, channel 2
        {0x60, 40, 90},                        // running status: another note-on
        {0x60, 36, 0},                         // running status, velocity 0: a note-off
        {0x00, 0xC1, 5},                       // program change: one data byte
        {0x00, 0x81, 40, 64},                  // a true note-off
        {0x30, 0xB9, 123, 0},                  // all notes off, channel 10
        {0x00, 0xF0, 0x03, 0x7E, 0x00, 0xF7},  // system exclusive, skipped
        {0x00, 0xFF, 0x01, 0x02, 'h', 'i'},    // text, skipped
        {0x00, 0x8B, 50, 0},                   // after a meta event, a status again
        kEnd,
    });
    const Bytes file = Join({Header(0, 1, 96), Track(events)});
    const Score score = ParseMidiFile(file);
    // The three events at 1.0 share a tick and keep their file order. The delta 0x30 is 48 ticks,
    // a quarter of a second, which gives 1.25. The program change has no second data byte and
    // reports 0 for it.
    ExpectEvents(score, {{0.0, 0x91, 36, 100},
                         {0.5, 0x91, 40, 90},
                         {1.0, 0x81, 36, 0},
                         {1.0, 0xC1, 5, 0},
                         {1.0, 0x81, 40, 64},
                         {1.25, 0xB9, 123, 0},
                         {1.25, 0x8B, 50, 0}});
    EXPECT_DOUBLE_EQ(score.endSeconds, 1.25);
    // Without a tempo event the list still holds one entry, the default.
    ASSERT_EQ(score.tempos.size(), 1u);
    EXPECT_DOUBLE_EQ(score.tempos[0].bpm, 120.0);
}

TEST(MidiFile, FormatOneTakesTheTempoTrackAndMergesTracksInTime) {
    // The tempo track sets 60 BPM and ends at tick 480; notes at 0 and 480, both ending at 960.
    const Bytes tempoTrack = Join({Tempo({0x00}, 1000000), {0x83, 0x60, 0xFF, 0x2F, 0x00}});
    // 0x83 0x60 is 3 * 128 + 96 = 480 ticks and 0x87 0x40 is 7 * 128 + 64 = 960. This track
    // reaches 960 in one step, the next one in two, so their note-offs meet.
    const Bytes low = Join({{0x00, 0x90, 60, 100}, {0x87, 0x40, 0x80, 60, 0}, kEnd});
    const Bytes high = Join({{0x83, 0x60, 0x90, 64, 80}, {0x83, 0x60, 0x80, 64, 0}, kEnd});
    const Bytes file = Join({Header(1, 3, 480), Track(tempoTrack), Track(low), Track(high)});
    const Score score = ParseMidiFile(file);
    // The times hold only if the first track's tempo also rules the others; at the default 120 BPM
    // they would be halved. Of the two note-offs at tick 960, the one from the earlier track comes
    // first.
    ExpectEvents(score, {{0.0, 0x90, 60, 100}, {1.0, 0x90, 64, 80}, {2.0, 0x80, 60, 0}, {2.0, 0x80, 64, 0}});
    EXPECT_DOUBLE_EQ(score.endSeconds, 2.0);
    // A tempo at tick 0 takes the place of the default instead of following it.
    ASSERT_EQ(score.tempos.size(), 1u);
    EXPECT_DOUBLE_EQ(score.tempos[0].bpm, 60.0);
}

TEST(MidiFile, TempoChangeMidFileTimesLaterEventsByTheNewTempo) {
    // 120 BPM for the first two quarters (1 s), then 60 BPM: the quarter after takes a second.
    const Bytes events = Join({
        {0x00, 0x90, 36, 100},
        Tempo({0x81, 0x40}, 1000000),  // delta 192: at 1 s
        {0x30, 0x80, 36, 0},           // 48 ticks later: 1.5 s
        {0x30, 0x90, 38, 100},         // 2 s
        {0x83, 0x00, 0x80, 38, 0},     // 384 ticks later: 6 s
        kEnd,
    });
    const Bytes file = Join({Header(0, 1, 96), Track(events)});
    const Score score = ParseMidiFile(file);
    // Time adds up stretch by stretch: 192 ticks at 120 BPM are 1 s, and the next 48 at 60 BPM are
    // 0.5 s. One tempo for the whole file would put tick 240 at 1.25 s or 2.5 s.
    ExpectEvents(score, {{0.0, 0x90, 36, 100}, {1.5, 0x80, 36, 0}, {2.0, 0x90, 38, 100}, {6.0, 0x80, 38, 0}});
    ASSERT_EQ(score.tempos.size(), 2u);
    EXPECT_DOUBLE_EQ(score.tempos[1].seconds, 1.0);
    EXPECT_DOUBLE_EQ(score.tempos[1].bpm, 60.0);
    // A change counts from its own second on, so 1.0 already has the new tempo.
    EXPECT_DOUBLE_EQ(TempoAt(score.tempos, 0.99), 120.0);
    EXPECT_DOUBLE_EQ(TempoAt(score.tempos, 1.0), 60.0);
}

TEST(MidiFile, ChunksOfOtherTypesAndAMissingEndOfTrackAreAccepted) {
    // The foreign chunk declares 2 bytes and is stepped over by that length, without counting
    // towards the one announced track.
    const Bytes file = Join({Header(0, 1, 96), {'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2}, Track({0x00, 0x90, 36, 1})});
    ExpectEvents(ParseMidiFile(file), {{0.0, 0x90, 36, 1}});
}

TEST(MidiFile, MalformedFilesAreRefusedWithTheirFault) {
    // A sound track, so that the header cases can fail on their header alone.
    const Bytes track = Track(Join({{0x00, 0x90, 36, 100}, kEnd}));
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    // In 0xE728 the top bit is set, which marks SMPTE time instead of ticks per quarter. The long
    // number spreads over five bytes, one more than MIDI allows.
    const Case cases[] = {
        {"empty", {}, "not a MIDI file"},
        {"no MThd", Join({{'R', 'I', 'F', 'F'}, BigEndian(6, 4), Bytes(6, 0)}), "not a MIDI file"},
        {"short header", Join({{'M', 'T', 'h', 'd'}, BigEndian(4, 4), Bytes(6, 0)}), "fewer than 6"},
        {"header past the end", Join({{'M', 'T', 'h', 'd'}, BigEndian(60, 4), Bytes(6, 0)}), "MThd header runs past"},
        {"format 2", Join({Header(2, 1, 96), track}), "format 2 is not supported"},
        {"SMPTE", Join({Header(0, 1, 0xE728), track}), "SMPTE"},
        {"division 0", Join({Header(0, 1, 0), track}), "0 ticks per quarter"},
        {"track past the end", Join({Header(0, 1, 96), {'M', 'T', 'r', 'k'}, BigEndian(100, 4), {0x00, 0x90}}),
         "declares 100 bytes, but only 2 follow"},
        {"cut chunk header", Join({Header(0, 1, 96), {'M', 'T', 'r'}}), "ends inside a chunk header"},
        {"missing track", Join({Header(1, 2, 96), track}), "announces 2 tracks, the file holds 1"},
        {"cut event", Join({Header(0, 1, 96), Track({0x00, 0x90, 36})}), "track 1 ends inside an event"},
        {"cut meta", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x05, 'a'})}), "track 1 ends inside an event"},
        {"long number", Join({Header(0, 1, 96), Track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 36, 1})}),
         "longer than 4 bytes"},
        {"no status", Join({Header(0, 1, 96), Track({0x00, 36, 100})}), "data byte without a status"},
        {"status as data", Join({Header(0, 1, 96), Track({0x00, 0x90, 36, 0x90})}), "status byte where a data byte"},
        {"tempo of 2 bytes", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})}),
         "tempo event of 2 bytes"},
        {"tempo 0", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}), "tempo of 0"},
        {"system common", Join({Header(0, 1, 96), Track({0x00, 0xF2, 0x00, 0x00})}), "status 0xF2"},
        {"second track cut", Join({Header(1, 2, 96), track, Track({0x00, 0xB0})}), "track 2 ends inside an event"},
    };
    for (const Case& c : cases) {
        try {
            ParseMidiFile(c.file);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": \"" << error.what() << "\"";
        }
    }
}

TEST(MidiFile, EveryTruncationOfAFileIsRefused) {
    const Bytes file = Join({Header(1, 2, 480), Track(Join({Tempo({0x00}, 600000), kEnd})),
                             Track(Join({{0x00, 0x90, 36, 100}, {0x83, 0x60, 36, 0}, kEnd}))});
    // The whole file must parse first, or the refusals below would prove nothing. Since the header
    // announces two tracks, even a cut exactly between them is noticed, as a missing track.
    ASSERT_NO_THROW(ParseMidiFile(file));
    for (size_t size = 0; size < file.size(); ++size) {
        EXPECT_THROW(ParseMidiFile(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size))), InputError)
            << size << " bytes";
    }
}

}  // namespace
}  // namespace zrender::testing
