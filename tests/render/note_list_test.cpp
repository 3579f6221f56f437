// SPDX-License-Identifier: GPL-3.0-or-later
// The --notes text.
#include "tools/render/note_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/render/input_error.h"

namespace zrender::testing {
namespace {

// Feeds ParseNoteList short texts and a tempo, and checks the note-ons and note-offs it makes from
// them, or the error it throws. Notes reduces a Score to plain rows that a table can spell out, in
// the Score's own order, so sorting is tested along with the values. The second test expects each
// faulty text to end in an InputError whose message starts with the option's name and holds the
// given fragment.
struct Note {
    double seconds;
    uint8_t status;
    uint8_t key;
    uint8_t velocity;
};

std::vector<Note> Notes(const Score& score) {
    std::vector<Note> notes;
    for (const TimedEvent& e : score.events) notes.push_back({e.seconds, e.status, e.data1, e.data2});
    return notes;
}

TEST(NoteList, KeysTimesAndVelocities) {
    struct Case {
        const char* text;
        double bpm;
        std::vector<Note> notes;
    };
    const Case cases[] = {
        {"36@0:4", 120.0, {{0.0, 0x90, 36, 127}, {2.0, 0x80, 36, 0}}},
        {"36@0:3", 90.0, {{0.0, 0x90, 36, 127}, {2.0, 0x80, 36, 0}}},
        {"36@0:4,40@1.5:0.5s:100",
         120.0,
         {{0.0, 0x90, 36, 127}, {0.75, 0x90, 40, 100}, {1.25, 0x80, 40, 0}, {2.0, 0x80, 36, 0}}},
        {" C1@0.5s:1b , F#2@1:1:1 ",
         60.0,
         {{0.5, 0x90, 36, 127}, {1.0, 0x90, 54, 1}, {1.5, 0x80, 36, 0}, {2.0, 0x80, 54, 0}}},
        {"Eb1@0:1,G3@0:1,c-2@0:1,g8@0:1",
         120.0,
         {{0.0, 0x90, 39, 127},
          {0.0, 0x90, 67, 127},
          {0.0, 0x90, 0, 127},
          {0.0, 0x90, 127, 127},
          {0.5, 0x80, 39, 0},
          {0.5, 0x80, 67, 0},
          {0.5, 0x80, 0, 0},
          {0.5, 0x80, 127, 0}}},
        // The same key again where it ends: released first, then struck anew.
        {"36@1:1,36@0:1", 120.0, {{0.0, 0x90, 36, 127}, {0.5, 0x80, 36, 0}, {0.5, 0x90, 36, 127}, {1.0, 0x80, 36, 0}}},
    };
    for (const Case& c : cases) {
        const Score score = ParseNoteList(c.text, c.bpm);
        const std::vector<Note> notes = Notes(score);
        ASSERT_EQ(notes.size(), c.notes.size()) << c.text;
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_DOUBLE_EQ(notes[i].seconds, c.notes[i].seconds) << c.text << " #" << i;
            EXPECT_EQ(notes[i].status, c.notes[i].status) << c.text << " #" << i;
            EXPECT_EQ(notes[i].key, c.notes[i].key) << c.text << " #" << i;
            EXPECT_EQ(notes[i].velocity, c.notes[i].velocity) << c.text << " #" << i;
        }
        // The score ends with its last note-off; no tail is added at this stage.
        EXPECT_DOUBLE_EQ(score.endSeconds, c.notes.back().seconds) << c.text;
        ASSERT_EQ(score.tempos.size(), 1u);
        EXPECT_DOUBLE_EQ(score.tempos[0].bpm, c.bpm);
    }
}

TEST(NoteList, FaultsNameTheNoteAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The unit letter is taken off before the number is read, so 1ms loses its s and the message
    // quotes '1m'. By the octave count above, G9 would be 11 * 12 + 7 = 139. The doubled comma
    // leaves an empty note between two good ones, which is refused and not skipped.
    const Case cases[] = {
        {"", "a note is KEY@START:LENGTH"},
        {"36", "a note is KEY@START:LENGTH"},
        {"36@0", "a note is KEY@START:LENGTH"},
        {"36@0:1:100:5", "a note is KEY@START:LENGTH"},
        {"36@0:1,,38@0:1", "a note is KEY@START:LENGTH"},
        {"H1@0:1", "'H1' is neither a note number nor a note name"},
        {"C@0:1", "'C' is neither"},
        {"128@0:1", "note 128 is outside 0 to 127"},
        {"G9@0:1", "is outside 0 to 127"},
        {"36@-1:1", "start '-1' is not a number"},
        {"36@x:1", "start 'x' is not a number"},
        {"36@0:1ms", "length '1m' is not a number"},
        {"36@0:0", "the length must be more than 0"},
        {"36@0:1:0", "velocity '0' is not 1 to 127"},
        {"36@0:1:128", "velocity '128'"},
        {"36@0:inf", "length 'inf' is not a number"},
    };
    for (const Case& c : cases) {
        try {
            ParseNoteList(c.text, 120.0);
            ADD_FAILURE() << "'" << c.text << "' accepted";
        } catch (const InputError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.text << ": \"" << message << "\"";
            // rfind from position 0 can match only at the start, so this checks a prefix.
            EXPECT_EQ(message.rfind("--notes", 0), 0u) << message;
        }
    }
}

}  // namespace
}  // namespace zrender::testing
