// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-slice on many loops at once and on bad input.
#include <algorithm>
#include <filesystem>

#include "tests/slice/slice_fixture.h"

namespace zslice::testing {
namespace {

// Drives the built command-line tool and judges it from outside, by exit code, printed text and
// the files it leaves. The tests write their loops into a scratch folder of their own, run the
// tool once or twice and read the marks files back through MarksFile and PartStarts. They cover
// whole folders, good and bad loops in one run, the limits of the options, the warning about
// presets and the progress line on a terminal. Much of the expected text is matched literally, so
// a change of wording in the tool has to be made here too.
constexpr int32_t kRate = 44100;

TEST(SliceTool, AFolderOfLoopsBecomesAFolderOfSlicedLoops) {
    const ScratchFolder folder;
    const std::filesystem::path loops = folder.path() / "loops";
    std::filesystem::create_directories(loops);
    // The upper-case extension must be picked up as well, while notes.txt below must be passed
    // over. The stems differ because each preset is named after its loop's stem.
    const char* names[] = {"a.wav", "b.WAV", "c.wav"};
    for (const char* name : names) {
        WriteLoop((loops / name).string(), {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)});
    }
    WriteBytes((loops / "notes.txt").string(), {'h', 'i'});
    // The test doesn't create the presets folder; the tool has to.
    const Outcome o = RunSlice({loops.string(), "--preset", folder.File("presets")});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "") << "no progress off a terminal";
    for (const char* name : names) {
        const std::string loop = (loops / name).string();
        EXPECT_EQ(PartStarts(MarksFile(loop), 88200).size(), 16u) << name;
        const std::string preset = folder.File("presets/" + std::filesystem::path(name).stem().string() + ".preset");
        EXPECT_EQ(ReadBytes(preset).size(), 15056u) << preset;
        // 88200 frames at 44100 Hz are 2 seconds, and one bar of four beats in 2 seconds is 120
        // BPM.
        EXPECT_NE(o.out.find(loop + ": 16 parts at 16 of 16 hits, 1 bar at 120.000 BPM"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("  wrote " + loop + ".zdk\n"), std::string::npos) << o.out;
    }
    EXPECT_FALSE(std::filesystem::exists((loops / "notes.txt.zdk")));
}

TEST(SliceTool, ABadLoopAmongGoodOnesIsOneErrorLineAndTheOthersAreSliced) {
    const ScratchFolder folder;
    const std::string good = folder.File("good.wav");
    const std::string bad = folder.File("bad.wav");
    const std::string quiet = folder.File("quiet.wav");
    WriteLoop(good, {88200, kRate, 1, Encoding::Pcm16, Sixteenths(88200, 1)});
    // A RIFF header whose form type is AVI instead of WAVE, so it fails as a wave although its
    // first four bytes fit.
    WriteBytes(bad, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
    WriteLoop(quiet, {88200, kRate, 1, Encoding::Pcm16, {{0, 0.9f}, {44100, 0.9f}}});
    // The bad loop comes first, so the good one is sliced after a failure. The two error lines are
    // expected in the order of the arguments, and one failed loop is enough for exit code 1.
    const Outcome o = RunSlice({bad, good, quiet, "--parts", "4"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err,
              "zendrik-slice: " + bad + ": no wave: " + bad + "\n" + "zendrik-slice: " + quiet +
                  ": found 2 hits where 4 parts need as many (try a higher --sensitivity or a smaller --min-gap)\n");
    // The loop has 16 hits, so --parts 4 has to choose among them.
    EXPECT_EQ(PartStarts(MarksFile(good), 88200).size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(bad + ".zdk"));
    EXPECT_FALSE(std::filesystem::exists(quiet + ".zdk"));
}

TEST(SliceTool, MorePartsThanHitsAreRefused) {
    const ScratchFolder folder;
    const std::string loop = folder.File("six.wav");
    std::vector<TestHit> hits;
    // Hits at 0, 14700 and so on to 73500, a sixth of the loop apart.
    for (int i = 0; i < 6; ++i) hits.push_back({i * 14700, 0.9f});
    WriteLoop(loop, {88200, kRate, 2, Encoding::Pcm16, hits});
    const Outcome o = RunSlice({loop, "--parts", "8"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err,
              "zendrik-slice: " + loop +
                  ": found 6 hits where 8 parts need as many (try a higher --sensitivity or a smaller --min-gap)\n");
    EXPECT_FALSE(std::filesystem::exists(loop + ".zdk"));
    // As many parts as hits is the limit that still works. The refused run left no marks file, so
    // this one needs no --force.
    const Outcome six = RunSlice({loop, "--parts", "6"});
    EXPECT_EQ(six.exitCode, 0) << six.err;
    EXPECT_EQ(PartStarts(MarksFile(loop), 88200).size(), 6u);
}

TEST(SliceTool, BadOptionsAreOneClearLineAndWriteNothing) {
    const ScratchFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop, {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)});
    // The loop itself is good, so where it is named the option alone can cause the failure. The
    // numbers 3, 17 and 10 lie one step outside their ranges.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no loop given"},
        {{loop, "--parts", "3"}, "--parts 3 is outside 4 to 16"},
        {{loop, "--parts", "17"}, "--parts 17 is outside 4 to 16"},
        {{loop, "--parts", "eight"}, "--parts 'eight' is not a number"},
        {{loop, "--sensitivity", "1.5"}, "--sensitivity 1.5 is outside 0 to 1"},
        {{loop, "--bars", "10"}, "--bars 10 is outside 1 to 9"},
        {{loop, "--tempo", "0"}, "--tempo 0 is outside"},
        {{loop, "--min-gap"}, "--min-gap needs a value"},
        {{loop, "--force", "--force"}, "--force is given twice"},
        {{loop, "--frobnicate"}, "unknown option '--frobnicate'"},
        {{folder.File("none.wav")}, "can't open: " + folder.File("none.wav")},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome o = RunSlice(arguments);
        EXPECT_EQ(o.exitCode, 1) << message;
        // A find from the right limited to position 0 matches at the start only, so this tests for
        // a prefix.
        EXPECT_EQ(o.err.rfind("zendrik-slice: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(message), std::string::npos) << "wanted: " << message << "\ngot: " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        // The folder is shared by the cases, so a marks file written by one would also fail those
        // after it.
        EXPECT_FALSE(std::filesystem::exists(loop + ".zdk")) << message;
    }
}

// The groove moves a part's step by half a part at most: a preset cannot play a
// hit that lies further from its even place on time, and the summary says so.
TEST(SliceTool, TheSummarySaysWhenThePresetCannotPlayAPartOnItsHit) {
    const ScratchFolder folder;
    const std::string even = folder.File("even.wav");
    const std::string crowded = folder.File("crowded.wav");
    WriteLoop(even, {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)});
    // Five parts of 88200 frames are 17640 each, and half a part is 8820. The second hit lies at
    // 3000, 14640 before its even place, so its step can't be moved far enough.
    WriteLoop(crowded,
              {88200, kRate, 2, Encoding::Pcm16, {{0, 0.9f}, {3000, 0.9f}, {6000, 0.9f}, {9000, 0.9f}, {44100, 0.9f}}});
    const Outcome o = RunSlice({even, crowded, "--preset", folder.File("presets")});
    // A preset that misses its hits is a warning, not a failure.
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string warning = "  the preset plays a part up to ";
    const size_t at = o.out.find(warning);
    ASSERT_NE(at, std::string::npos) << o.out;
    // The summaries follow the order of the arguments, so a warning after the crowded loop's
    // heading belongs to that loop. The search after it rules out a second one.
    EXPECT_GT(at, o.out.find(crowded + ": ")) << "only the crowded loop's preset misses";
    EXPECT_EQ(o.out.find(warning, at + 1), std::string::npos) << o.out;
}

// On a terminal (here the pseudo-terminal of util-linux's script) each loop is
// announced while it is sliced, and the line is cleared before its summary.
TEST(SliceTool, ATerminalSeesWhichLoopIsBeingSliced) {
    const ScratchFolder folder;
    for (const char* name : {"a.wav", "b.wav"}) {
        WriteLoop(folder.File(name), {88200, kRate, 1, Encoding::Pcm16, Sixteenths(88200, 1)});
    }
    // script hands this string to a shell, so the paths have to be quoted.
    const std::string command = zrender::testing::ShellQuoted(ZENDRIK_SLICE_PATH) + " " +
                                zrender::testing::ShellQuoted(folder.File("a.wav")) + " " +
                                zrender::testing::ShellQuoted(folder.File("b.wav"));
    // -q drops script's own messages, -e passes on the tool's exit code and -c names the command;
    // the typescript goes to /dev/null.
    const Outcome o = zrender::testing::RunProgram("script", {"-qec", command, "/dev/null"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("slicing 1 of 2: " + folder.File("a.wav")), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("slicing 2 of 2: " + folder.File("b.wav")), std::string::npos) << o.out;
    // Carriage return and ESC [ K go back to the line's start and erase it, so nothing of the
    // announcement stays beside the summary. The texts searched for hold no newline, which a
    // terminal usually turns into \r\n.
    EXPECT_NE(o.out.find("\r\033[K" + folder.File("b.wav") + ": 16 parts"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace zslice::testing
