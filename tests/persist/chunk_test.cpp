// SPDX-License-Identifier: GPL-3.0-or-later
// Program chunks through the test host: the round trip, refused sizes,
// fixed-wave mode and the search for a loop that has moved.
#include <cmath>
#include <random>

#include "platform/paths.h"
#include "tests/host/playback.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

using namespace zhost::testing;

// Loads program chunks as raw bytes with fields at fixed offsets, and judges the outcome by the
// chunk read back, the rendered sound and the number of dialogs. Each test starts with an instance
// that has the first loop loaded. The path in a chunk decides what follows: an existing file is
// loaded, a missing one is searched for, and a text that is no path, such as "not loaded", brings
// fixed-wave mode, in which later chunks leave the loop alone. The length here is two seconds at
// 44100 Hz.
constexpr int kLoopFrames = 88200;

// A sawtooth that climbs by 7 a frame from -10000 and drops back after about 2857 frames. The
// right channel is the negative of the left, so the two channels cannot be mistaken for each
// other.
int16_t Ramp(int channel, int frame) {
    const int v = (frame * 7) % 20000 - 10000;
    return static_cast<int16_t>(channel == 0 ? v : -v);
}

class Chunks : public ::testing::Test {
protected:
    void SetUp() override {
        presets = sandbox.PresetFolder();
        WriteWave16(loop, 2, kLoopFrames, 44100, Ramp);
        // Mono, twice as long and of constant level, so the length as well as the sound tells
        // which loop is loaded.
        WriteWave16(otherLoop, 1, 2 * kLoopFrames, 44100, [](int, int) -> int16_t { return 9000; });
        ASSERT_TRUE(plugin.instance);
        LoadLoop(*plugin, loop);
    }

    // The playing record with its loop named by another path, as a preset from elsewhere.
    std::vector<uint8_t> ChunkNaming(const std::string& wavePath) {
        std::vector<uint8_t> chunk = plugin->GetChunk();
        WriteTextAt(chunk, kWavePathAt, kWavePathSize, wavePath);
        return chunk;
    }
    std::string WavePath() { return TextAt(plugin->GetChunk(), kWavePathAt); }
    int32_t WaveLength() { return ReadAt<int32_t>(plugin->GetChunk(), kWaveLengthAt); }

    // The order matters: the paths below are made by the sandbox, and the plug-in, declared last,
    // is destroyed before the sandbox.
    Sandbox sandbox;
    std::string presets;
    std::string loop = sandbox.File("beat.wav");
    std::string otherLoop = sandbox.File("other.wav");
    Plugin plugin;
};

TEST_F(Chunks, AChunkLoadsBackIntoAnotherInstanceAsItWasStored) {
    EditRecord(*plugin, [](std::vector<uint8_t>& chunk) {
        WriteAt<int32_t>(chunk, kPartCountAt, 8);
        // The markers run 0, 10900, 20000, 30900 and so on to 80000. Such an uneven cut would not
        // survive if loading divided the loop anew.
        for (int i = 0; i <= 8; ++i) WriteAt<int32_t>(chunk, kMarkersAt + 4 * i, i * 10000 + (i % 2) * 900);
        WriteAt<float>(chunk, kGrooveAmountAt, 0.5f);
        WriteAt<uint8_t>(chunk, StepAt(0, 3), 7);
        WriteAt<float>(chunk, PitchAt(0, 2), -1.5f);
    });
    const std::vector<uint8_t> stored = plugin->GetChunk();
    Plugin restored;
    ASSERT_EQ(restored->SetChunk(stored), 1);
    std::vector<uint8_t> back = restored->GetChunk();
    // Byte for byte, with no address of either instance in it.
    EXPECT_EQ(back, stored);
    EXPECT_EQ(ReadAt<uint32_t>(back, kSampleDataAt), 0u);
    const Stereo original = Render(*plugin, 3 * kLoopFrames / 2, {On(0, 36)});
    const Stereo copy = Render(*restored, 3 * kLoopFrames / 2, {On(0, 36)});
    EXPECT_EQ(original.left, copy.left);
    EXPECT_EQ(original.right, copy.right);
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(Chunks, RefusedSizesLeaveThePlugInPlayingAsBefore) {
    const std::vector<uint8_t> before = plugin->GetChunk();
    // One byte too few and one too many: only the exact record size is accepted. The chunk names
    // the other loop, so a refused chunk that still had an effect would show in the comparison
    // below.
    for (const size_t size : {kRecordBytes - 1, kRecordBytes + 1}) {
        std::vector<uint8_t> chunk = ChunkNaming(otherLoop);
        chunk.resize(size);
        EXPECT_EQ(plugin->SetChunk(chunk), 0) << size;
    }
    EXPECT_EQ(plugin->GetChunk(), before);
    EXPECT_EQ(sandbox.DialogCount(), 2);
    // Not in fixed-wave mode afterwards: the next chunk loads its own loop.
    ASSERT_EQ(plugin->SetChunk(ChunkNaming(otherLoop)), 1);
    EXPECT_EQ(WavePath(), otherLoop);
}

TEST_F(Chunks, AChunkWithoutLoopKeepsThePlayingLoopAndTakesTheRest) {
    const std::vector<uint8_t> playing = plugin->GetChunk();
    std::vector<uint8_t> chunk(playing);
    WriteTextAt(chunk, kWavePathAt, kWavePathSize, "not loaded");
    WriteAt<int32_t>(chunk, kWaveLengthAt, 320);
    // Sixteen parts of 20 frames fill the 320 frames claimed above. The cut is consistent in
    // itself and must still give way to that of the playing loop.
    for (int i = 0; i <= 16; ++i) WriteAt<int32_t>(chunk, kMarkersAt + 4 * i, i * 20);
    WriteAt<float>(chunk, kTempoAt, 97.0f);
    WriteAt<int32_t>(chunk, 0x278, 1234);
    WriteAt<int32_t>(chunk, kPartCountAt, 12);
    WriteAt<int32_t>(chunk, kBarsAt, 2);
    WriteAt<int32_t>(chunk, kAttackAt, 77);
    WriteAt<int32_t>(chunk, kGrooveIndexAt, 0);
    WriteAt<int8_t>(chunk, kGrooveOffsetsAt + 5, 33);  // stays, although groove 0 would derive another
    WriteAt<uint8_t>(chunk, StepAt(4, 6), 11);
    ASSERT_EQ(plugin->SetChunk(chunk), 1);

    // Starts from the chunk as sent and puts back what belongs to the playing loop: its path, 17
    // markers of four bytes (68 in all), the eight bytes from the wave length on, and the tempo.
    // All other bytes must come back as sent.
    std::vector<uint8_t> expected(chunk);
    std::copy_n(playing.begin() + kWavePathAt, kWavePathSize, expected.begin() + kWavePathAt);
    std::copy_n(playing.begin() + kMarkersAt, 68, expected.begin() + kMarkersAt);
    std::copy_n(playing.begin() + kWaveLengthAt, 8, expected.begin() + kWaveLengthAt);
    std::copy_n(playing.begin() + kTempoAt, 4, expected.begin() + kTempoAt);
    EXPECT_EQ(plugin->GetChunk(), expected);
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(Chunks, InFixedWaveModeAnExistingLoopIsNotLoadedEither) {
    ASSERT_EQ(plugin->SetChunk(ChunkNaming("not loaded")), 1);
    const Stereo before = Render(*plugin, 20000, {On(0, 36)});
    // The key is released so that the second rendering starts the note afresh, as the first one
    // did; otherwise the two could not be compared sample by sample.
    AllNotesOff(*plugin);
    ASSERT_EQ(plugin->SetChunk(ChunkNaming(otherLoop)), 1);
    EXPECT_EQ(WavePath(), loop);
    EXPECT_EQ(WaveLength(), kLoopFrames);
    const Stereo after = Render(*plugin, 20000, {On(0, 36)});
    EXPECT_EQ(before.left, after.left);
}

// The kept markers are a cut for the playing part count; a chunk of more parts
// carries them over as raising the count does.
TEST_F(Chunks, InFixedWaveModeTheKeptMarkersAreCutForTheChunksPartCount) {
    std::vector<uint8_t> eightParts = ChunkNaming(loop);
    WriteAt<int32_t>(eightParts, kPartCountAt, 8);
    // Eight parts of 7500 frames end at 60000, short of the loop's end; the markers beyond the
    // part count are set to that end, 88200.
    for (int i = 0; i <= 16; ++i) WriteAt<int32_t>(eightParts, MarkerAt(i), i <= 8 ? i * 7500 : kLoopFrames);
    ASSERT_EQ(plugin->SetChunk(eightParts), 1);
    ASSERT_EQ(plugin->SetChunk(ChunkNaming("not loaded")), 1);
    std::vector<uint8_t> twelveParts = ChunkNaming(otherLoop);
    WriteAt<int32_t>(twelveParts, kPartCountAt, 12);
    ASSERT_EQ(plugin->SetChunk(twelveParts), 1);
    const std::vector<uint8_t> chunk = plugin->GetChunk();
    // The first nine markers stay. The 28200 frames from 60000 to 88200 are shared by the four new
    // parts, 7050 each, which gives 67050, 74100, 81150 and 88200.
    const int32_t expected[] = {0, 7500, 15000, 22500, 30000, 37500, 45000, 52500, 60000, 67050, 74100, 81150, 88200};
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(ReadAt<int32_t>(chunk, MarkerAt(i)), expected[i]) << i;
}

TEST_F(Chunks, AMovedLoopIsFoundInTheWaveloopsFolderByItsName) {
    const std::string moved = platform::JoinPath(platform::JoinPath(presets, "waveloops"), "other.wav");
    fs::copy_file(otherLoop, moved);
    // Folder and extension are both dropped before the search, whether the folder ends in a slash,
    // a backslash or a drive's colon, so each of these comes down to "other".
    for (const char* stored : {"/gone/away/other.WAV", "C:\\Loops\\other.aif", "d:other"}) {
        ASSERT_EQ(plugin->SetChunk(ChunkNaming(stored)), 1) << stored;
        EXPECT_EQ(WavePath(), moved) << stored;
        EXPECT_EQ(WaveLength(), 2 * kLoopFrames) << stored;
    }
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(Chunks, TheUserIsAskedForTheFolderOfALoopNotInWaveloops) {
    // Nested because a single name is limited to 255 bytes on common Linux file systems. With the
    // separators and the file name this makes 532 characters even before the sandbox's own folder.
    const std::string longFolder =
        sandbox.File(std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(120, 'c'));
    const std::string holder = sandbox.File("holder");
    fs::create_directories(longFolder);
    fs::create_directories(holder);
    fs::copy_file(otherLoop, longFolder + "/other.wav");
    fs::copy_file(otherLoop, holder + "/other.wav");
    struct Case {
        std::string answer;
        std::string wavePath;  // afterwards; the playing loop when the search fails
    };
    const Case cases[] = {
        {holder, platform::JoinPath(holder, "other.wav")},
        {sandbox.File("empty-folder"), loop},
        {"CANCEL", loop},
        {longFolder, loop},  // the record cannot hold the path
    };
    for (const Case& c : cases) {
        // A new instance for each case, because a failed search leaves fixed-wave mode behind and
        // the next chunk would then start no search.
        Plugin fresh;
        LoadLoop(*fresh, loop);
        sandbox.Answer({c.answer});
        std::vector<uint8_t> chunk = fresh->GetChunk();
        WriteTextAt(chunk, kWavePathAt, kWavePathSize, "/moved/away/other.wav");
        ASSERT_EQ(fresh->SetChunk(chunk), 1);
        EXPECT_EQ(TextAt(fresh->GetChunk(), kWavePathAt), c.wavePath) << c.answer;
    }
    const std::string calls = sandbox.Calls();
    // The title contains a line break, so this one argument takes two lines in the recorded call.
    EXPECT_NE(calls.find("--file-selection\n--directory\n--title=Zendrik! Please locate Wave: other\n"
                         "If not, I'll switch to FIXEDWAVE mode\n--filename=" +
                         platform::FileSystemRoot() + "\n----\n"),
              std::string::npos)
        << calls;
    EXPECT_EQ(sandbox.DialogCount(), 4);
}

TEST_F(Chunks, WithNobodyToAskAMissingLoopMeansFixedWaveMode) {
    sandbox.WithoutDialogs();
    ASSERT_EQ(plugin->SetChunk(ChunkNaming("/moved/away/other.wav")), 1);
    EXPECT_EQ(WavePath(), loop);
}

TEST_F(Chunks, RandomRecordsLoadAndPlayWithoutHarm) {
    // The fixed seed gives the same 40 records on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        Plugin fresh;
        LoadLoop(*fresh, loop);
        std::vector<uint8_t> chunk(kRecordBytes);
        for (uint8_t& byte : chunk) byte = static_cast<uint8_t>(random());
        // Every second one names a loop that is not there, so the search runs; the others name none.
        chunk[0] = round % 2 == 0 ? '/' : 'x';
        chunk[1] = 'y';
        ASSERT_EQ(fresh->SetChunk(chunk), 1);
        const Stereo out = Render(*fresh, 4096, {On(0, 36 + round % 32), On(1000, 40)});
        // Random bytes read as floats can be infinite or not a number; none of that may reach the
        // output.
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << round << " " << i;
        }
        EXPECT_EQ(TextAt(fresh->GetChunk(), kWavePathAt), loop) << round;
    }
    // One dialog for each of the 20 even rounds, whose path starts with a slash; the odd rounds
    // ask nothing.
    EXPECT_EQ(sandbox.DialogCount(), 20);
}

}  // namespace
}  // namespace zendrik::testing
