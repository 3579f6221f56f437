// SPDX-License-Identifier: GPL-3.0-or-later
// What zendrik-slice writes, read back by the plug-in: the marks file as a
// dropped loop reads it, the preset as a host hands it over, and the preset
// played on C1.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/loop_timing.h"
#include "engine/program_name.h"
#include "engine/wave_reader.h"
#include "host/my_plug.h"
#include "persist/loop_loading.h"
#include "tests/host/playback.h"
#include "tests/slice/slice_fixture.h"
#include "tools/hostlib/record_layout.h"

namespace zslice::testing {
namespace {

namespace rec = zhost::record;
using zhost::testing::ReadAt;
using zhost::testing::TextAt;

// Runs the slicing tool on loops synthesized into a scratch folder, then feeds what it wrote to
// the plug-in's own code inside the test process. The marks file goes through LoadLoopFile and
// must turn up unchanged in the plug's record; the preset goes through SetChunk, GetChunk and
// ComputeTiming, and the audio rendered from it is held against the samples of the wave. Loops()
// supplies the inputs of these two tests. The other two cover refusals: a marks file that is
// already there, and loops too short to load.
constexpr int32_t kRate = 44100;
constexpr int64_t kAttack = 40;

// Answers the version query with 2400 and every other opcode with 0, so a MyPlug can be built with
// no real host behind it.
intptr_t QuietHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

struct Loop {
    const char* what;
    TestLoop loop;
};

// The loops have 16 or 8 hits for 17 markers, so the tests see both a full marker table and one
// padded with the loop's end.
std::vector<Loop> Loops() {
    std::vector<TestHit> late;
    // Hits at 9000, 18900 and so on to 78300. A ninth would fall on 88200, the loop's end, so the
    // parts split the 79200 frames after the silence evenly.
    for (int j = 0; j < 8; ++j) late.push_back({9000 + 9900 * j, j % 2 == 0 ? 0.9f : 0.5f});
    return {
        {"one bar of sixteenths at 120 BPM, 16-bit stereo", {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)}},
        {"two bars of swung eighths at 90 BPM, 24-bit mono",
         {235200, kRate, 1, Encoding::Pcm24,
          [] {
              std::vector<TestHit> hits;
              // 14700 frames are an eighth at 90 BPM. Odd hits come a fifth of that late: hit 1
              // lands at 14700 * 1.2 = 17640, hit 2 is back on the grid at 29400.
              for (int j = 0; j < 16; ++j) hits.push_back({static_cast<int32_t>(14700.0 * (j + (j % 2) * 0.2)), 0.8f});
              return hits;
          }()}},
        {"eight hits after a silence, float stereo", {88200, kRate, 2, Encoding::Float32, late}},
    };
}

// The loop as the plug-in reads it.
struct Samples {
    std::vector<float> left, right;
};

Samples ReadSamples(const std::string& path) {
    zendrik::WaveReader reader;
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = 0;
    int32_t rate = 0;
    EXPECT_TRUE(reader.ReadWave(path.c_str(), left, right, frames, rate)) << path;
    // Copies the frames out, as the reader that supplied the pointers ends with this function.
    return {{left, left + frames}, {right, right + frames}};
}

TEST(PluginFiles, ADroppedLoopTakesTheMarkersOfItsMarksFile) {
    for (const Loop& l : Loops()) {
        const ScratchFolder folder;
        const std::string loop = folder.File("loop.wav");
        WriteLoop(loop, l.loop);
        ASSERT_EQ(RunSlice({loop}).exitCode, 0) << l.what;
        const std::vector<int32_t> written = MarksFile(loop);
        // MarksFile returns an empty vector unless the file is exactly 68 bytes, so this must stop
        // the test before index 16 is read.
        ASSERT_EQ(written.size(), 17u) << l.what;
        EXPECT_EQ(written[16], l.loop.frames) << l.what;

        // At the slicer's part count, as its preset plays it: the parts the file cuts.
        zendrik::MyPlug plug(QuietHost);
        // Set before loading. The count is the index of the first marker at the loop's end: with
        // eight hits markers 0 to 7 are starts and marker 8 is 88200, which gives 8.
        plug.record().partCount =
            static_cast<int32_t>(std::find(written.begin() + 1, written.end(), l.loop.frames) - written.begin());
        zendrik::LoadLoopFile(plug.instrument().engine(), plug.instrument().displayTexts(), loop);
        EXPECT_EQ(plug.instrument().displayTexts().marksName, "from File") << l.what;
        EXPECT_EQ(std::vector<int32_t>(std::begin(plug.record().markers), std::end(plug.record().markers)), written)
            << l.what;
    }
}

TEST(PluginFiles, ThePresetLoadsAsItIsAndPlaysTheLoopInTimeOnC1) {
    for (const Loop& l : Loops()) {
        const ScratchFolder folder;
        const std::string loop = folder.File("loop.wav");
        WriteLoop(loop, l.loop);
        // A relative loop path still gives the preset an absolute one.
        const std::filesystem::path here = std::filesystem::current_path();
        // The tool inherits this directory, which is what lets it find the bare file names. It is
        // restored before the assertion below, since a failing ASSERT leaves the test at once and
        // would strand later tests here.
        std::filesystem::current_path(folder.path());
        const Outcome o = RunSlice({"loop.wav", "--preset", "loop.preset"});
        std::filesystem::current_path(here);
        ASSERT_EQ(o.exitCode, 0) << l.what << ": " << o.err;
        const std::vector<uint8_t> preset = ReadBytes(folder.File("loop.preset"));
        ASSERT_EQ(preset.size(), rec::kRecordBytes) << l.what;
        const std::vector<int32_t> marks = MarksFile(loop);

        zhost::testing::Plugin plugin;
        ASSERT_EQ(plugin->SetChunk(preset), 1) << l.what;
        const std::vector<uint8_t> loaded = plugin->GetChunk();
        EXPECT_EQ(TextAt(loaded, rec::kWavePathAt), std::filesystem::canonical(loop).string()) << l.what;
        const std::string name = TextAt(loaded, rec::kNameAt);
        EXPECT_EQ(name, "loop") << l.what;
        // A name that cleaning leaves as it is needs no change by the plug-in.
        EXPECT_EQ(zendrik::CleanProgramName(name), name);
        EXPECT_EQ(Int32s(loaded, rec::kMarkersAt, 17), marks) << l.what << ": the markers as stored";
        const auto parts = ReadAt<int32_t>(loaded, rec::kPartCountAt);
        EXPECT_EQ(PartStarts(marks, l.loop.frames).size(), static_cast<size_t>(parts)) << l.what;
        EXPECT_EQ(ReadAt<float>(loaded, rec::kTempoAt), ReadAt<float>(preset, rec::kTempoAt)) << l.what;
        EXPECT_EQ(ReadAt<int32_t>(loaded, rec::kBarsAt), ReadAt<int32_t>(preset, rec::kBarsAt)) << l.what;

        // Where the plug-in puts each part: on its hit, counted from the first, to
        // within the groove's unit, 1/240 of a part (half a millisecond for a sixteenth at 120).
        zendrik::EffectProgram record;
        // ComputeTiming takes the record as a struct, so the chunk's bytes are laid over one.
        std::memcpy(static_cast<void*>(&record), loaded.data(), loaded.size());
        const zendrik::LoopTiming timing = zendrik::ComputeTiming(record, static_cast<float>(kRate));
        const int32_t first = marks[0];
        EXPECT_EQ(timing.loopLength, l.loop.frames - first) << l.what << ": one pass is the loop from its first hit";
        // Whole frames, rounded up by the + 1: 88200 / (16 * 240) gives 22, so 23 frames are
        // allowed; the loop after a silence has 79200 / (8 * 240) = 41, so 42.
        const int32_t unit = timing.loopLength / (parts * 240) + 1;
        for (int p = 0; p < parts; ++p) {
            // The grid holds two entries per part, so part p starts at entry 2 * p. It counts from
            // the first hit while the markers count from the start of the file, hence the
            // subtraction.
            EXPECT_LE(std::abs(timing.stepGrid[2 * p] - (marks[static_cast<size_t>(p)] - first)), unit)
                << l.what << ": part " << p + 1;
        }
        const Samples samples = ReadSamples(loop);
        const zhost::testing::Stereo out =
            zhost::testing::Render(*plugin, timing.loopLength, {zhost::testing::On(0, 36)});
        int64_t off = 0;
        for (int p = 0; p < parts; ++p) {
            const int64_t start = timing.stepGrid[2 * p];
            const int64_t end = timing.stepGrid[2 * p + 2];
            for (int64_t t = start + kAttack; t < end; ++t) {
                // A part plays from its own marker even when its step starts a few frames off the
                // hit. With a marker at 5512, the frame 40 after the step's start must equal
                // source frame 5552.
                const auto source = static_cast<size_t>(marks[static_cast<size_t>(p)] + (t - start));
                if (source + 1 >= samples.left.size()) break;  // the last frame is only an interpolation partner
                if (std::fabs(out.left[t] - samples.left[source]) > 1e-5f ||
                    std::fabs(out.right[t] - samples.right[source]) > 1e-5f) {
                    ++off;
                }
            }
        }
        // Mismatches are counted over the whole pass and reported once, not frame by frame.
        EXPECT_EQ(off, 0) << l.what;
    }
}

TEST(PluginFiles, AnExistingMarksFileIsKeptUnlessForced) {
    const ScratchFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteLoop(loop, {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)});
    // A hand-made table of four parts: 0, 22050, 44100 and 66150, the other 13 entries at the
    // loop's end. Four parts can't be mistaken for the 16 the tool finds by itself.
    std::vector<int32_t> own(17, 88200);
    for (int i = 0; i < 4; ++i) own[static_cast<size_t>(i)] = 22050 * i;
    std::vector<uint8_t> ownBytes(68);
    std::memcpy(ownBytes.data(), own.data(), 68);
    WriteBytes(loop + ".zdk", ownBytes);

    const Outcome refused = RunSlice({loop, "--preset", folder.File("loop.preset")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "zendrik-slice: " + loop + ": " + loop + ".zdk is already there; --force replaces it\n");
    EXPECT_EQ(MarksFile(loop), own);
    EXPECT_FALSE(std::filesystem::exists(folder.File("loop.preset"))) << "nothing of the loop is written";

    const Outcome forced = RunSlice({loop, "--preset", folder.File("loop.preset"), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(PartStarts(MarksFile(loop), 88200).size(), 16u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("loop.preset")));
    // Needs the file the forced run left behind: without --force, a run that arrives at the same
    // markers succeeds and reports the file as unchanged.
    const Outcome again = RunSlice({loop});
    EXPECT_EQ(again.exitCode, 0) << "the same markers again are no conflict: " << again.err;
    EXPECT_NE(again.out.find("  unchanged " + loop + ".zdk\n"), std::string::npos) << again.out;
    const Outcome other = RunSlice({loop, "--parts", "8"});
    EXPECT_EQ(other.exitCode, 1) << "the tool's own marks file is kept too when the markers differ";
    EXPECT_EQ(PartStarts(MarksFile(loop), 88200).size(), 16u);
}

TEST(PluginFiles, ALoopThePluginWouldRefuseIsRefusedWithItsMessage) {
    const ScratchFolder folder;
    // 320 is the longest length still refused, 200 lies clearly below it.
    for (const int32_t frames : {320, 200}) {
        const std::string loop = folder.File("short" + std::to_string(frames) + ".wav");
        WriteLoop(loop, {frames, kRate, 2, Encoding::Pcm16, {{0, 0.9f}}});
        const Outcome o = RunSlice({loop});
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err, "zendrik-slice: " + loop + ": To short: " + std::to_string(frames) +
                             " frames; the plug-in takes loops of more than 320\n");
        EXPECT_FALSE(std::filesystem::exists(loop + ".zdk"));
    }
    zendrik::MyPlug plug(QuietHost);
    zendrik::LoadLoopFile(plug.instrument().engine(), plug.instrument().displayTexts(), folder.File("short320.wav"));
    // On refusal the record's path field carries the message in place of a path.
    EXPECT_STREQ(plug.record().wavePath, "To short") << "as the plug-in refuses it";
}

}  // namespace
}  // namespace zslice::testing
