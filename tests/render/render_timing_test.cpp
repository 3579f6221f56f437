// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-render's timing options and its warnings, run as a user runs them.
#include <cmath>
#include <cstring>

#include "tests/render/render_fixture.h"
#include "tools/render/wav_writer.h"

namespace zrender::testing {
namespace {

constexpr int64_t kLoopFrames = 88200;
constexpr int64_t kAttack = 40;  // and the release tail: both lie just after a part border

const std::string kLoop = (kExamples / "drumloop.wav").string();

// The plug-in's even markers for n parts: spread over its silent 320 frames,
// then scaled to the loop when it loads.
int64_t Marker(int j, int parts) {
    return static_cast<int64_t>(static_cast<double>(kLoopFrames) / 320.0 * (320 * j / parts));
}

// Frames where the default pattern's render leaves the loop: part j plays from
// its marker at grid step 2j of each pass of loopLength frames, for the step's
// time, reading on past its marker when the grid is slower than the loop.
int64_t FramesOffTheLoop(const Stereo& out, const Stereo& loop, int64_t loopLength, int parts) {
    int64_t off = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < parts; ++j) {
            const int64_t start = pass * loopLength + j * loopLength / parts;
            const int64_t next = pass * loopLength + (j + 1) * loopLength / parts;
            const int64_t end = std::min(next - start, kLoopFrames - 1 - Marker(j, parts));
            for (int64_t k = kAttack; k < end; ++k) {
                const auto o = static_cast<size_t>(start + k);
                const auto l = static_cast<size_t>(Marker(j, parts) + k);
                if (o >= out.frames() || std::fabs(out.left[o] - loop.left[l]) > 1e-5f ||
                    std::fabs(out.right[o] - loop.right[l]) > 1e-5f) {
                    ++off;
                }
            }
        }
    }
    return off;
}

TEST(RenderTiming, TheLoopsTimingOptionsSetWhereItsPartsFall) {
    const ScratchFolder folder;
    const std::string out = folder.File("out.wav");
    const Stereo loop = ReadWav(kLoop);
    struct Case {
        std::vector<std::string> arguments;
        int64_t loopLength;  // trunc(44100 × 240 × bars ÷ tempo)
        int parts;
    };
    const Case cases[] = {
        {{}, 88200, 16},
        {{"--loop-tempo", "90"}, 117600, 16},
        {{"--bars", "2"}, 176400, 16},
        {{"--bars", "2", "--loop-tempo", "240"}, 88200, 16},
        {{"--parts", "8"}, 88200, 8},
        {{"--parts", "5", "--loop-tempo", "150"}, 70560, 5},
        // The lock follows the host tempo, 0.00001 above it, as from a host.
        {{"--lock", "--tempo", "150"}, 70559, 16},
        {{"--lock", "--tempo", "90", "--bars", "2"}, 235199, 16},
        {{"--tempo", "150", "--loop-tempo", "100"}, 105840, 16},  // no lock: the host tempo does not matter
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--loop", kLoop, "--notes", "36@0:16", "--tail", "0", "--out", out});
        const Outcome o = RunTool(arguments);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.err, "") << c.loopLength;
        const Stereo got = ReadWav(out);
        EXPECT_EQ(FramesOffTheLoop(got, loop, c.loopLength, c.parts), 0) << c.loopLength;
        // One frame more would put every part elsewhere.
        EXPECT_GT(FramesOffTheLoop(got, loop, c.loopLength + 1, c.parts), 1000) << c.loopLength;
    }
}

TEST(RenderTiming, TimingOptionsOutsideTheirRangesAreRefused) {
    const ScratchFolder folder;
    const std::string out = folder.File("out.wav");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bars", "0"}, "--bars 0 is outside 1 to 9"},
        {{"--bars", "10"}, "--bars 10 is outside 1 to 9"},
        {{"--parts", "3"}, "--parts 3 is outside 4 to 16"},
        {{"--parts", "17"}, "--parts 17 is outside 4 to 16"},
        {{"--loop-tempo", "0"}, "--loop-tempo 0 is outside"},
        {{"--loop-tempo", "fast"}, "--loop-tempo 'fast' is not a number"},
        {{"--lock", "--lock"}, "--lock is given twice"},
    };
    for (const auto& [options, message] : cases) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {"--loop", kLoop, "--notes", "36@0:1", "--out", out});
        const Outcome o = RunTool(arguments);
        EXPECT_EQ(o.exitCode, 1) << message;
        EXPECT_NE(o.err.find(message), std::string::npos) << "wanted: " << message << "\ngot: " << o.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << message;
    }
}

TEST(RenderTiming, WarningsGoToStandardErrorAndTheRenderStillSucceeds) {
    const ScratchFolder folder;
    const std::string out = folder.File("out.wav");
    {
        const Stereo loop = ReadWav(kLoop);
        WavWriter at48k(folder.File("48k.wav"), SampleFormat::Pcm16, 48000);
        at48k.Append(loop.left.data(), loop.right.data(), static_cast<int32_t>(loop.frames()));
        at48k.Finish();
    }
    const std::string noLoop = "no loop given (--loop, or a preset that names one): the output is silence";
    const std::string outside = "notes outside 36 to 67 (C1 to G3) play nothing: ";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {{"--loop", kLoop, "--notes", "36@0:1"}, {}},
        {{"--notes", "36@0:1"}, {noLoop}},
        {{"--loop", kLoop, "--notes", "35@0:1,36@0:1,68@1:1,35@2:1"}, {outside + "35, 68"}},
        {{"--notes", "67@0:1,20@1:1"}, {noLoop, outside + "20"}},
        // A loop at another rate plays at its own pitch: nothing to warn of.
        {{"--loop", kLoop, "--notes", "36@0:1", "--rate", "48000"}, {}},
        {{"--loop", folder.File("48k.wav"), "--notes", "36@0:1"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--tail", "0", "--out", out});
        const Outcome o = RunTool(arguments);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        std::string expected;
        for (const std::string& w : c.warnings) expected += "zendrik-render: warning: " + w + "\n";
        EXPECT_EQ(o.err, expected);
        EXPECT_NE(o.out.find("wrote " + out), std::string::npos) << o.out;
    }
}

}  // namespace
}  // namespace zrender::testing
