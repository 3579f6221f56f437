// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-render end to end, run as a user runs it, on the example loop.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/render/render_fixture.h"
#include "tools/hostlib/plugin_host.h"
#include "tools/hostlib/record_layout.h"
#include "tools/render/midi_file.h"
#include "tools/render/wav_writer.h"

namespace zrender::testing {
namespace {

// Runs zendrik-render as a separate program and checks its exit code, its messages and the WAV
// files it writes, often sample by sample against the example loop. FramesOffTheLoop works out
// from the markers which loop frame should sound at each output frame and counts the misses. The
// RenderTool fixture gives each test a fresh folder, an output path and the decoded loop. Presets,
// MIDI files and broken inputs are written into that folder before the tool runs.
constexpr int64_t kLoopFrames = 88200;
constexpr int64_t kAttack = 40;  // and the release tail: both lie just after a part border

const std::string kLoop = (kExamples / "drumloop.wav").string();

// The markers the plug-in gives the loop: 16 even parts.
int64_t Marker(int j) { return static_cast<int64_t>(5512.5 * j); }

// Finds the part, counted from 0, that holds a frame. Marker rounds down, so odd borders lie half
// a frame early: frame 5512 divided by 5512.5 is just under 1, yet Marker(1) is 5512 and the frame
// belongs to part 1. The second step corrects this.
int PartIndexAt(int64_t frame) {
    int j = static_cast<int>(static_cast<double>(frame) / 5512.5);
    if (Marker(j + 1) <= frame) ++j;
    return j;
}

// Loads the plug-in into the test process and takes the state of a new instance, before any
// setting is changed. The library and the host are locals made before the instance, so both are
// still there while GetChunk runs.
std::vector<uint8_t> DefaultChunk() {
    const zhost::PluginLibrary library(kPlugin);
    zhost::HostState host;
    return zhost::Instance::Create(library, host)->GetChunk();
}

// Counts frames where the render leaves the loop: the default pattern plays part j
// from its marker at grid step 2j of each pass of loopLength frames, for the
// step's time; each part's first frames (attack, the previous tail) are left aside.
int64_t FramesOffTheLoop(const Stereo& out, const Stereo& loop, int64_t loopLength, int passes, std::string& first) {
    int64_t off = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int j = 0; j < 16; ++j) {
            // Multiplying before dividing rounds each start by itself, so errors do not add up
            // over the parts. With loopLength 117599, part 1 starts at 235198 / 32 = 7349.
            const int64_t start = pass * loopLength + 2 * j * loopLength / 32;
            const int64_t next = pass * loopLength + (2 * j + 2) * loopLength / 32;
            // Reading past the loop's last sample wraps; that case is the renderer's to test.
            const int64_t end = std::min(next - start, kLoopFrames - 1 - Marker(j));
            // The limit in end matters when the grid is slower than the loop. The last marker is
            // 82687, so that part is compared for at most 88199 - 82687 = 5512 frames even if its
            // step lasts 7350.
            for (int64_t k = kAttack; k < end; ++k) {
                const auto o = static_cast<size_t>(start + k);
                const auto l = static_cast<size_t>(Marker(j) + k);
                // The tolerance is below one 16-bit step, about 0.00003, so a sample off by a
                // single step counts. Neither index is checked here: the caller must first make
                // sure that out holds passes * loopLength frames.
                if (std::fabs(out.left[o] - loop.left[l]) < 1e-5f && std::fabs(out.right[o] - loop.right[l]) < 1e-5f) {
                    continue;
                }
                // Only the first miss is described; the count goes on, since callers also test for
                // a large number of misses.
                if (off++ == 0) first = "frame " + std::to_string(o) + " of part " + std::to_string(j + 1);
            }
        }
    }
    return off;
}

// Members are initialised in the order they are declared, so folder must stay above out, which
// asks it for a path. GoogleTest builds a new fixture for each test, so no files carry over.
class RenderTool : public ::testing::Test {
protected:
    ScratchFolder folder;
    std::string out = folder.File("out.wav");
    Stereo loop = ReadWav(kLoop);
};

TEST_F(RenderTool, OneBarOfTheFirstKeyAtTheLoopsTempoIsTheLoop) {
    // Four beats at the default 120 BPM last 2 s, or 88200 frames. With no tail the output is
    // exactly as long as the loop.
    const Outcome o = RunTool({"--loop", kLoop, "--notes", "36@0:4", "--tail", "0", "--out", out});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "") << "nothing on standard error, no progress bar off a terminal";
    const Stereo got = ReadWav(out);
    ASSERT_EQ(got.frames(), static_cast<size_t>(kLoopFrames));
    ASSERT_EQ(loop.frames(), static_cast<size_t>(kLoopFrames));
    int64_t off = 0;
    int64_t compared = 0;
    // The player wraps on the loop's last sample, which it reads only as the
    // interpolation partner of the one before.
    for (int64_t i = 0; i < kLoopFrames - 1; ++i) {
        // Leaves out the first 40 frames of each part, where the attack and the previous part's
        // release overlap.
        if (i - Marker(PartIndexAt(i)) < kAttack) continue;
        ++compared;
        const auto f = static_cast<size_t>(i);
        if (std::fabs(got.left[f] - loop.left[f]) > 1e-5f || std::fabs(got.right[f] - loop.right[f]) > 1e-5f) {
            ADD_FAILURE_AT(__FILE__, __LINE__) << "frame " << i << ": " << got.left[f] << " for " << loop.left[f];
            // Stops after six reported misses, so a wrong render does not flood the log.
            if (++off > 5) break;
        }
    }
    // Shows that the skip above left out no more than it should: 88199 - 16 * 40 = 87559 frames.
    EXPECT_EQ(compared, kLoopFrames - 1 - 16 * kAttack);
    EXPECT_EQ(off, 0);
    EXPECT_NE(o.out.find("wrote " + out), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("2.000 s (88200 frames at 44100 Hz)"), std::string::npos) << o.out;
}

TEST_F(RenderTool, TheExampleSongPlaysEveryBarAndEndsAfterItsTail) {
    const Outcome o = RunTool({"--preset", (kExamples / "demo.preset").string(), "--loop", kLoop, "--midi",
                               (kExamples / "demo.mid").string(), "--tail", "0.5", "--format", "24", "--out", out});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Stereo got = ReadWav(out);
    // The length comes from the project's own MIDI reader, so the next line pins it to a known
    // figure before the frame count relies on it.
    const double songSeconds = ReadMidiFile((kExamples / "demo.mid").string()).endSeconds;
    EXPECT_DOUBLE_EQ(songSeconds, 16.0);  // eight bars at 120 BPM
    ASSERT_EQ(got.frames(), static_cast<size_t>((songSeconds + 0.5) * 44100));
    EXPECT_EQ(got.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    // A bar is 2 s at 120 BPM, as long as the loop. The root mean square of the left channel shows
    // that each bar sounds, not that it sounds right.
    for (int bar = 0; bar < 8; ++bar) {
        double squares = 0.0;
        for (int64_t i = bar * kLoopFrames; i < (bar + 1) * kLoopFrames; ++i) {
            squares += got.left[static_cast<size_t>(i)] * got.left[static_cast<size_t>(i)];
        }
        EXPECT_GT(std::sqrt(squares / kLoopFrames), 0.05) << "bar " << bar + 1;
    }
    // The last key's fade is over 40 frames after its note-off.
    for (size_t i = 8 * kLoopFrames + 100; i < got.frames(); ++i) ASSERT_EQ(got.left[i], 0.0f) << i;
}

TEST_F(RenderTool, UnderTheTempoLockTheHostTempoSetsTheLoopLength) {
    std::vector<uint8_t> locked = DefaultChunk();
    const int32_t on = 1;
    // Switches on one 32-bit field inside the default state and leaves the rest as it was. memcpy
    // works at any offset, where a cast pointer would need an aligned one.
    std::memcpy(locked.data() + zhost::record::kTempoLockAt, &on, sizeof on);
    WriteBytes(folder.File("locked.preset"), locked);
    // 100 BPM from the MIDI file's own tempo.
    const std::vector<uint8_t> at100 = {
        'M',  'T',  'h',  'd',  0,    0,    0,    6,  0, 0, 0, 1, 0x01, 0xE0,  // format 0, one track, 480 ticks
        'M',  'T',  'r',  'k',  0,    0,    0,    20,                          // a track of 20 bytes
        0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,                              // 600000 µs per quarter
        0x00, 0x90, 36,   127,                                                 // note-on
        0x9E, 0x00, 0x80, 36,   0,                                             // note-off 8 quarters later
        0x00, 0xFF, 0x2F, 0x00,                                                // end of track
    };
    // In the track above, the delta 0x9E 0x00 is 30 * 128 = 3840 ticks, which is 8 * 480. The
    // tempo bytes 09 27 C0 are 600000.
    WriteBytes(folder.File("at100.mid"), at100);
    struct Case {
        std::vector<std::string> arguments;
        int64_t loopLength;  // trunc(44100 × 240 ÷ (host tempo + 0.00001)) under the lock
    };
    // Eight beats cover two passes with little to spare: at 90 BPM they are 235200 frames, against
    // 2 * 117599 = 235198. The small addition to the host tempo shows in the figures: 10584000 /
    // 90 is exactly 117600, but dividing by 90.00001 truncates to 117599.
    const Case cases[] = {
        {{"--preset", folder.File("locked.preset"), "--tempo", "90", "--notes", "36@0:8"}, 117599},
        {{"--preset", folder.File("locked.preset"), "--tempo", "150", "--notes", "36@0:8"}, 70559},
        {{"--preset", folder.File("locked.preset"), "--midi", folder.File("at100.mid")}, 105839},
        {{"--tempo", "90", "--notes", "36@0:8"}, 88200},  // no lock: the loop keeps its own tempo
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--loop", kLoop, "--tail", "0", "--out", out});
        const Outcome o = RunTool(arguments);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const Stereo got = ReadWav(out);
        // Must come before the comparison, which indexes the output without checking, and must be
        // an ASSERT so that a short file ends the test here.
        ASSERT_GE(got.frames(), static_cast<size_t>(2 * c.loopLength)) << c.loopLength;
        std::string first;
        EXPECT_EQ(FramesOffTheLoop(got, loop, c.loopLength, 2, first), 0) << c.loopLength << ": " << first;
        // One frame more or less would put every part elsewhere.
        EXPECT_GT(FramesOffTheLoop(got, loop, c.loopLength + 1, 2, first), 1000) << c.loopLength;
    }
}

TEST_F(RenderTool, InfoShowsWhatAHostSees) {
    // Needs neither notes nor an output file. Each line is looked up by itself, so their order and
    // further lines do not matter.
    const Outcome o = RunTool({"--info"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* line :
         {"effect name:    Zendrik", "vendor:         Orvanek", "unique ID:      0x5A6E646B 'Zndk'", "can-replacing",
          "is-synth", "inputs/outputs: 0 / 2", "canDo receiveVstMidiEvent: 1", "editor:         794 x 417 pixels"}) {
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    }
    const Outcome help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("KEY@START:LENGTH[:VELOCITY]"), std::string::npos);
}

// Looks for a shared library that exists on the system but is no plug-in: the C maths library, in
// two usual places on 64-bit x86 Linux. An empty string means neither was found, and the caller
// then drops that case.
std::string LibraryWithoutEntry() {
    for (const char* path : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6"}) {
        if (std::filesystem::exists(path)) return path;
    }
    return "";
}

TEST_F(RenderTool, BadInputIsOneClearLineAndNoOutputFile) {
    const std::string notes = "36@0:1";
    WriteBytes(folder.File("text.wav"), {'h', 'e', 'l', 'l', 'o'});
    // The header chunk takes 8 + 6 = 14 bytes, so MTrk starts at byte 14. It declares 9 bytes and
    // none follow.
    WriteBytes(folder.File("cut.mid"),
               {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 9});
    WriteBytes(folder.File("small.preset"), std::vector<uint8_t>(100, 0));
    WriteBytes(folder.File("empty.preset"), DefaultChunk());  // names no loop
    {
        // A well-formed WAV of just 300 frames, so the refusal concerns the loop's content and not
        // the file format. The block ends the writer before the tool runs.
        std::vector<float> quiet(300, 0.1f);
        WavWriter shortLoop(folder.File("short.wav"), SampleFormat::Pcm16, 44100);
        shortLoop.Append(quiet.data(), quiet.data(), 300);
        shortLoop.Finish();
    }
    // Puts known content at the output path, so a refused run that had already opened or emptied
    // the file would be noticed. It is written before the count, which therefore includes it.
    WriteBytes(out, {'o', 'l', 'd'});
    const size_t inputs = FilesIn(folder.path()).size();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The order of checks shows in some cases: cut.mid is broken, but together with --notes the
    // complaint is about the combination. In the last case, an hour at 384000 Hz is over 1.38
    // billion frames, or 5.5 GB even as 16-bit stereo, more than the 32-bit sizes of a WAV header
    // can state.
    std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--notes", notes, "--out", out, "--rate", "fast"}, "--rate 'fast' is not a number"},
        {{"--notes", notes, "--out", out, "--rate", "100"}, "--rate 100 is outside 8000 to 384000"},
        {{"--notes", notes, "--out", out, "--block", "0"}, "--block 0 is outside"},
        {{"--notes", notes, "--out", out, "--tempo", "0"}, "--tempo 0 is outside"},
        {{"--notes", notes, "--out", out, "--tail", "-1"}, "--tail -1 is outside"},
        {{"--notes", notes, "--out", out, "--format", "8"}, "--format '8' is none of float, 16, 24"},
        {{"--notes", notes, "--out", out, "--out", out}, "--out is given twice"},
        {{"--notes", notes, "--out"}, "--out needs a value"},
        {{"--notes", notes}, "no output file"},
        {{"--out", out}, "nothing to play"},
        {{"--notes", notes, "--midi", folder.File("cut.mid"), "--out", out}, "cannot be combined"},
        {{"--info", "--out", out}, "leave out --out"},
        {{"--notes", "36@0", "--out", out}, "--notes '36@0'"},
        {{"--midi", folder.File("none.mid"), "--out", out}, "cannot open MIDI file"},
        {{"--midi", folder.File("cut.mid"), "--out", out}, "cut.mid: chunk MTrk at byte 14 declares 9 bytes"},
        {{"--loop", folder.File("none.wav"), "--notes", notes, "--out", out}, "cannot open loop"},
        {{"--loop", folder.File("short.wav"), "--notes", notes, "--out", out}, "did not load the loop"},
        {{"--loop", folder.File("text.wav"), "--notes", notes, "--out", out}, "\"no wave: "},
        {{"--preset", folder.File("small.preset"), "--notes", notes, "--out", out}, "holds 100 bytes"},
        {{"--preset", folder.File("empty.preset"), "--notes", notes, "--out", out}, "names no loop"},
        {{"--plugin", folder.File("none.so"), "--notes", notes, "--out", out}, "no plug-in library at"},
        {{"--plugin", folder.File("text.wav"), "--notes", notes, "--out", out}, "cannot load"},
        {{"--notes", notes, "--out", folder.File("missing/out.wav")},
         "cannot create " + folder.File("missing/out.wav") + ": No such file or directory"},
        {{"--notes", notes, "--out", folder.File("a.mp3")}, "writes WAV files only"},
        {{"loop.wav", "--notes", notes}, "unknown option 'loop.wav'; to play it, give --loop loop.wav"},
        {{"song.MID"}, "give --midi song.MID"},
        {{"--loop", folder.File("text.wav"), "--notes", notes, "--out", out}, "a text file"},
        {{"--notes", notes, "--out", out, "--rate", "384000", "--tail", "3600"}, "too long for a WAV file"},
    };
    // Added at run time because it depends on what the system has installed.
    if (!LibraryWithoutEntry().empty()) {
        cases.push_back(
            {{"--plugin", LibraryWithoutEntry(), "--notes", notes, "--out", out}, "has no VST 2 entry point"});
    }
    for (const Case& c : cases) {
        const Outcome o = RunTool(c.arguments);
        EXPECT_EQ(o.exitCode, 1) << c.message;
        // These two checks and the newline count together demand a single line that starts with
        // the tool's name and holds the expected fragment.
        EXPECT_EQ(o.err.rfind("zendrik-render: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(ReadText(out), "old") << c.message;
        // An unchanged count means that no partial or temporary file stays behind after a failure.
        EXPECT_EQ(FilesIn(folder.path()).size(), inputs) << c.message;
    }
}

}  // namespace
}  // namespace zrender::testing
