// SPDX-License-Identifier: GPL-3.0-or-later
// What a held key sounds like: the loop in order, the voice states at exact
// frames, note lengths, pitches, tempo and the loop's loading.
#include <cmath>

#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

constexpr int kLoopFrames = 88200;  // one bar at 120 BPM, 44100 Hz
constexpr float kDc = 0.5f;

int16_t RampSample(int channel, int frame) {
    const int v = (frame * 7) % 20000 - 10000;
    return static_cast<int16_t>(channel == 0 ? v : -v);
}

float RampValue(int channel, int64_t frame) { return RampSample(channel, static_cast<int>(frame)) / 32768.0f; }

class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWave16(dc_, 2, kLoopFrames, 44100, [](int, int) -> int16_t { return 16384; });
        WriteWave16(ramp_, 2, kLoopFrames, 44100, RampSample);
        ASSERT_TRUE(plugin.instance);
    }
    void LoadDc(const std::function<void(std::vector<uint8_t>&)>& edit = {}) { LoadLoop(*plugin, dc_, edit); }
    void LoadRamp(const std::function<void(std::vector<uint8_t>&)>& edit = {}) { LoadLoop(*plugin, ramp_, edit); }

    TempFolder folder;
    std::string dc_ = folder.File("dc.wav");
    std::string ramp_ = folder.File("ramp.wav");
    Plugin plugin;
};

// Grid entry i of one 88200-frame bar with 16 parts.
int64_t Grid(int i) { return int64_t{i} * kLoopFrames / 32; }

TEST_F(Playback, DefaultPatternReplaysTheLoopInOrder) {
    LoadRamp();
    const Stereo out = Render(*plugin, kLoopFrames, {On(0, 36)});
    int compared = 0;
    // The last sample is reached only by backward reads: forward, the loop goes on at its start.
    for (int64_t i = 0; i < kLoopFrames - 1; ++i) {
        const int64_t intoNote = i - Grid(2 * static_cast<int>(i * 16 / kLoopFrames));
        if (intoNote >= 0 && intoNote < 41) continue;  // the attack, with the last note's tail under it
        ASSERT_NEAR(out.left[i], RampValue(0, i), 1e-5) << "frame " << i;
        ASSERT_NEAR(out.right[i], RampValue(1, i), 1e-5) << "frame " << i;
        ++compared;
    }
    EXPECT_GT(compared, kLoopFrames - 16 * 45);
}

TEST_F(Playback, SilentWhileNoVoiceSounds) {
    LoadDc();
    std::vector<float> left(512, 0.25f), right(512, -0.25f);
    plugin->ProcessAccumulating(left.data(), right.data(), 512);
    EXPECT_EQ(left, std::vector<float>(512, 0.25f));
    EXPECT_EQ(right, std::vector<float>(512, -0.25f));
}

TEST_F(Playback, NoteOnStartsAtItsFrameWithTheAttack) {
    LoadDc();
    const Stereo out = Render(*plugin, 512, {On(100, 36)});
    for (int i = 0; i <= 100; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    EXPECT_NEAR(out.left[101], kDc * 0.025f, 1e-6);
    EXPECT_NEAR(out.left[120], kDc * 0.5f, 1e-6);
    for (int i = 140; i < 512; ++i) ASSERT_NEAR(out.left[i], kDc, 1e-6) << i;
}

TEST_F(Playback, AccumulatingProcessAddsWhatReplacingWrites) {
    LoadDc();
    Plugin other;
    LoadLoop(*other, dc_);
    const Stereo replaced = Render(*plugin, 1024, {On(10, 40)});
    MidiEventList list({{10, 0x90, 40, 127}});
    other->Dispatch(vst2::effProcessEvents, 0, 0, list.get());
    std::vector<float> left(512, 1.0f), right(512, 1.0f);
    other->ProcessAccumulating(left.data(), right.data(), 512);
    for (int i = 0; i < 512; ++i) ASSERT_FLOAT_EQ(left[i], 1.0f + replaced.left[i]) << i;
}

struct FadeCase {
    int32_t fade;
    int64_t noteOff;
    int64_t silentFrom;  // the first frame after the fade
};

TEST_F(Playback, NoteOffFadesOverTheRecordsFade) {
    const FadeCase cases[] = {
        {40, 512 + 300, 512 + 340},
        {1000, 512 + 300, 512 + 1300},  // 212 frames, a whole block, then 276 frames
        {0, 512 + 300, 512 + 300},
    };
    for (const FadeCase& c : cases) {
        AllNotesOff(*plugin);
        LoadDc([&](auto& chunk) { WriteAt<int32_t>(chunk, kFadeAt, c.fade); });
        const Stereo out = Render(*plugin, 4096, {On(0, 36), Off(c.noteOff, 36)});
        for (int64_t i = 41; i < c.noteOff; ++i) ASSERT_NEAR(out.left[i], kDc, 1e-6) << c.fade << " " << i;
        for (int64_t i = c.noteOff; i < c.silentFrom; ++i) {
            const float expected = kDc * (1.0f - static_cast<float>(i - c.noteOff) / static_cast<float>(c.fade));
            ASSERT_NEAR(out.left[i], expected, 1e-4) << c.fade << " " << i;
        }
        for (int64_t i = c.silentFrom; i < 4096; ++i) ASSERT_EQ(out.left[i], 0.0f) << c.fade << " " << i;
    }
}

TEST_F(Playback, SecondNoteOnRetriggersOverTheFadingOldNote) {
    LoadDc();
    // The old note fades over the block's first 511 frames while the pattern starts again at 712.
    const Stereo out = Render(*plugin, 2048, {On(0, 36), On(512 + 200, 36)});
    const auto oldNote = [](int64_t i) { return kDc * (1.0f - static_cast<float>(i - 512) / 511.0f); };
    EXPECT_NEAR(out.left[512 + 100], oldNote(512 + 100), 1e-4);
    EXPECT_NEAR(out.left[512 + 300], oldNote(512 + 300) + kDc, 1e-4);
    for (int64_t i = 1024; i < 2048; ++i) ASSERT_NEAR(out.left[i], kDc, 1e-5) << i;
}

TEST_F(Playback, OverlappingNotesOfOneKeyStopAtTheLastNoteOff) {
    LoadDc([](auto& chunk) { WriteAt<int32_t>(chunk, kFadeAt, 40); });
    const Stereo out = Render(*plugin, 4096, {On(0, 36), On(100, 36), Off(1000, 36), Off(2000, 36)});
    EXPECT_NEAR(out.left[1500], kDc, 1e-5);
    EXPECT_EQ(out.left[2040], 0.0f);
    EXPECT_EQ(ReadAt<uint32_t>(plugin->GetChunk(), kKeysDownAt), 0u);
}

// Notes whose on and off, or two of whose notes, fall in one host block sound
// as they do when each event has a block of its own.
TEST_F(Playback, NotesInsideOneBlockSoundAsInBlocksOfOneFrame) {
    struct Case {
        const char* what;
        std::vector<NoteEvent> events;
        int32_t block;
    };
    const Case cases[] = {
        {"on 0, off 100, block 512", {On(0, 36), Off(100, 36)}, 512},
        {"on 400, off 500, block 512", {On(400, 36), Off(500, 36)}, 512},
        {"a 30 ms note, block 256", {On(0, 36), Off(1323, 36)}, 256},
        {"a 30 ms note, block 512", {On(0, 36), Off(1323, 36)}, 512},
        {"a 30 ms note, block 1024", {On(0, 36), Off(1323, 36)}, 1024},
        {"a 30 ms note, block 2048", {On(0, 36), Off(1323, 36)}, 2048},
        {"played again inside one block", {On(0, 36), Off(100, 36), On(200, 36), Off(300, 36)}, 512},
        {"released and played again inside one block", {On(0, 36), Off(600, 36), On(700, 36), Off(900, 36)}, 512},
    };
    LoadRamp();
    for (const Case& c : cases) {
        AllNotesOff(*plugin);
        const Stereo reference = Render(*plugin, 4096, c.events, 1);
        AllNotesOff(*plugin);
        const Stereo out = Render(*plugin, 4096, c.events, c.block);
        double sum = 0.0;
        for (const float s : out.left) sum += std::fabs(s);
        EXPECT_GT(sum, 1.0) << c.what;
        EXPECT_TRUE(out.left == reference.left && out.right == reference.right) << c.what;
    }
}

TEST_F(Playback, ASecondNoteOnInsideOneBlockRetriggersTheFirstNote) {
    LoadDc();
    const Stereo out = Render(*plugin, 1024, {On(100, 36), On(200, 36)});
    for (int i = 0; i <= 100; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    EXPECT_NEAR(out.left[150], kDc, 1e-6);
    // The first note fades over the rest of the block under the second one's attack.
    const auto oldNote = [](int64_t i) { return kDc * (1.0f - static_cast<float>(i - 200) / 311.0f); };
    EXPECT_NEAR(out.left[300], oldNote(300) + kDc, 1e-4);
    for (int64_t i = 512; i < 1024; ++i) ASSERT_NEAR(out.left[i], kDc, 1e-5) << i;
}

TEST_F(Playback, MoreNotesOfAKeyInOneBlockThanItKeepsEndWithTheLastNoteOff) {
    LoadDc();
    std::vector<NoteEvent> events;
    for (int k = 0; k < 12; ++k) {
        events.push_back(On(10 * k, 36));
        events.push_back(Off(10 * k + 5, 36));
    }
    const Stereo out = Render(*plugin, 2048, events);
    EXPECT_GT(out.left[1], 0.0f);
    for (int64_t i = 10 * 11 + 5 + 40; i < 2048; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
}

TEST_F(Playback, AllNotesOffSilencesTheNextBlockWithoutFade) {
    LoadDc();
    const Stereo out = Render(*plugin, 2048, {On(0, 36), On(0, 50), {700, 0xB9, 123, 127}});
    EXPECT_NEAR(out.left[400], 2 * kDc, 1e-5);
    for (int64_t i = 512; i < 2048; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
}

// Stopped at once while the last note's release tail sounds under the next
// note, the key starts again as a key that never played.
TEST_F(Playback, AfterAllNotesOffAKeyStartsWithoutTheOldTail) {
    const auto longRelease = [](auto& chunk) { WriteAt<int32_t>(chunk, kReleaseAt, 441); };
    LoadRamp(longRelease);
    const int64_t again = 16 * 512;
    const Stereo stopped = Render(*plugin, again + 2048, {On(0, 36), {Grid(2) + 200, 0xB0, 123, 0}, On(again, 36)});
    Plugin fresh;
    LoadLoop(*fresh, ramp_, longRelease);
    const Stereo untouched = Render(*fresh, again + 2048, {On(again, 36)});
    for (int64_t i = again; i < again + 2048; ++i) ASSERT_EQ(stopped.left[i], untouched.left[i]) << i;
}

// A shorter loop, or the silent default loop after a failed load, can put
// neighbouring markers on one frame: from there the parts are cut anew.
TEST_F(Playback, MarkersThatALoadPutsOnOneFrameAreCutAgain) {
    const std::string shortLoop = folder.File("short.wav");
    WriteWave16(shortLoop, 2, 5000, 44100, RampSample);
    const std::string text = folder.File("notes.wav");
    std::ofstream(text) << "RIFF....TEXTnot a wave file at all";
    struct Case {
        std::string path;
        int32_t length;
        int32_t secondMarker;  // kept where the rescale put it
    };
    for (const Case& c : {Case{shortLoop, 5000, 5}, Case{text, 320, 20}}) {
        LoadDc();
        EditRecord(*plugin, [](auto& chunk) {
            for (int i = 0; i <= 16; ++i)
                WriteAt<int32_t>(chunk, MarkerAt(i), i == 0 ? 0 : i == 16 ? kLoopFrames : 100 + i);
        });
        LoadLoop(*plugin, c.path);
        const std::vector<uint8_t> chunk = plugin->GetChunk();
        ASSERT_EQ(ReadAt<int32_t>(chunk, kWaveLengthAt), c.length) << c.path;
        EXPECT_EQ(ReadAt<int32_t>(chunk, MarkerAt(1)), c.secondMarker) << c.path;
        for (int i = 1; i <= 16; ++i) {
            EXPECT_GT(ReadAt<int32_t>(chunk, MarkerAt(i)), ReadAt<int32_t>(chunk, MarkerAt(i - 1)))
                << c.path << " " << i;
        }
        EXPECT_EQ(ReadAt<int32_t>(chunk, MarkerAt(16)), c.length) << c.path;
    }
}

TEST_F(Playback, StrayNoteOffOnAnIdleKeyStaysSilent) {
    LoadRamp();
    // A key that played and ended, then a note-off as hosts send when the transport stops.
    const Stereo out = Render(*plugin, 8192, {On(0, 36), Off(3000, 36), Off(5000, 36), Off(5000, 37)});
    for (int64_t i = 3100; i < 8192; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
}

TEST_F(Playback, FadeGainNeverTurnsTheSoundUpsideDown) {
    LoadDc();
    // The key fades out; then a note-on and its note-off in one block stop the faded Voice again.
    const Stereo out = Render(*plugin, 4096, {On(0, 36), Off(1000, 36), On(1600, 36), Off(1700, 36)});
    for (size_t i = 0; i < out.left.size(); ++i) ASSERT_GE(out.left[i], 0.0f) << i;
}

TEST_F(Playback, VelocitySetsTheLevel) {
    LoadDc();
    const Stereo out = Render(*plugin, 1024, {On(0, 36, 64)});
    EXPECT_NEAR(out.left[600], kDc * 64.0f / 127.0f, 1e-6);
}

// Note lengths, with a note on step 0 and the next one on step 2.
struct LengthCase {
    float length;
    int64_t holdEnd;  // where the note's time ends; then 40 tail frames, then the gap
};

TEST_F(Playback, NoteLengthsInSteps) {
    const LengthCase cases[] = {
        {1.5f, Grid(1) + (Grid(2) - Grid(1)) / 2},
        {1.0f, Grid(1)},
        {4.0f, Grid(2)},  // cut where the next note starts
        {0.0f, Grid(2)},  // sounds until the next note
    };
    for (const LengthCase& c : cases) {
        AllNotesOff(*plugin);
        LoadDc([&](auto& chunk) { WriteAt<float>(chunk, LengthAt(0, 0), c.length); });
        const Stereo out = Render(*plugin, 8192, {On(0, 36)});
        EXPECT_NEAR(out.left[c.holdEnd - 1], kDc, 1e-5) << c.length;
        if (c.holdEnd < Grid(2)) {
            EXPECT_NEAR(out.left[c.holdEnd + 20], kDc * 0.5f, 1e-3) << c.length;
            EXPECT_EQ(out.left[c.holdEnd + 41], 0.0f) << c.length;
            EXPECT_EQ(out.left[Grid(2) - 1], 0.0f) << c.length;
        } else {
            EXPECT_NEAR(out.left[Grid(2) + 20], kDc, 1e-5) << c.length;
        }
    }
}

TEST_F(Playback, PitchReadsFasterOrBackwards) {
    struct PitchCase {
        float pitch;
        std::function<int64_t(int64_t)> readAt;  // frame of the loop that output frame k plays
    };
    const PitchCase cases[] = {
        {-1.0f, [](int64_t k) { return Grid(2) - k; }},  // from the part's end, backwards
        {2.0f, [](int64_t k) { return 2 * k; }},         // double speed reads on past the part
        {0.5f, [](int64_t k) { return k / 2; }},
    };
    for (const PitchCase& c : cases) {
        AllNotesOff(*plugin);
        LoadRamp([&](auto& chunk) { WriteAt<float>(chunk, PitchAt(0, 0), c.pitch); });
        const Stereo out = Render(*plugin, Grid(2), {On(0, 36)});
        for (int64_t k = 41; k < Grid(2) - 41; k += 97) {
            // Half speed interpolates between neighbours; ramp steps are small, so compare loosely.
            ASSERT_NEAR(out.left[k], RampValue(0, c.readAt(k)), 2.2e-4) << c.pitch << " frame " << k;
        }
    }
}

TEST_F(Playback, VolumeZeroAndAttackZeroAreSilent) {
    LoadDc([](auto& chunk) { WriteAt<float>(chunk, VolumeAt(0, 0), 0.0f); });
    Stereo out = Render(*plugin, 2048, {On(0, 36)});
    for (int i = 0; i < 2048; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;

    LoadDc([](auto& chunk) {
        WriteAt<float>(chunk, VolumeAt(0, 0), 1.0f);
        WriteAt<int32_t>(chunk, kAttackAt, 0);
    });
    out = Render(*plugin, 8192, {On(0, 36)});
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
}

TEST_F(Playback, EmptyFirstStepPlaysSilenceForItsTime) {
    LoadRamp([](auto& chunk) { WriteAt<uint8_t>(chunk, StepAt(0, 0), 0); });
    const Stereo out = Render(*plugin, 8192, {On(0, 36)});
    for (int64_t i = 0; i < Grid(2); ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    EXPECT_NEAR(out.left[Grid(2) + 100], RampValue(0, Grid(2) + 100), 1e-5);
}

// A lone note on step 0: its onsets show where each pass of the pattern begins.
int64_t SecondPassStart(const Stereo& out) {
    bool silence = false;
    for (size_t i = 1; i < out.left.size(); ++i) {
        if (out.left[i] == 0.0f) silence = true;
        if (silence && out.left[i] != 0.0f) return static_cast<int64_t>(i) - 1;
    }
    return -1;
}

void LoneNote(std::vector<uint8_t>& chunk) {
    for (int s = 1; s < 32; ++s) WriteAt<uint8_t>(chunk, StepAt(0, s), 0);
    WriteAt<float>(chunk, LengthAt(0, 0), 1.0f);
}

TEST_F(Playback, LoopLengthFollowsBarsTempoAndTheHostTempoUnderTheLock) {
    struct TimingCase {
        int32_t bars;
        float tempo;
        int32_t lock;
        double hostTempo;
        int64_t loopLength;
    };
    const TimingCase cases[] = {
        {1, 120.0f, 0, 90.0, 88200},
        {2, 90.0f, 0, 120.0, 235200},
        {1, 120.0f, 1, 120.0, 88199},  // the host tempo arrives with 0.00001 added
        {1, 120.0f, 1, 90.0, 117599},
    };
    for (const TimingCase& c : cases) {
        plugin.host.tempo = c.hostTempo;
        AllNotesOff(*plugin);
        LoadDc([&](auto& chunk) {
            LoneNote(chunk);
            WriteAt<int32_t>(chunk, kBarsAt, c.bars);
            WriteAt<int32_t>(chunk, kTempoLockAt, c.lock);
        });
        // The stored tempo travels with the loop; set it as the control panel would, through the chunk.
        EditRecord(*plugin, [&](auto& chunk) { WriteAt<float>(chunk, kTempoAt, c.tempo); });
        const Stereo out = Render(*plugin, 2 * c.loopLength + 1000, {On(0, 36)});
        EXPECT_EQ(SecondPassStart(out), c.loopLength) << c.bars << " bars at " << c.tempo;
    }
}

TEST_F(Playback, TempoLockWritesTheHostTempoIntoTheRecord) {
    plugin.host.tempo = 120.0;
    LoadDc([](auto& chunk) { WriteAt<int32_t>(chunk, kTempoLockAt, 1); });
    Render(*plugin, 512, {});
    // The tempo digits' refresh bit stays out of the chunk (tests/engine/loop_timing_test.cpp).
    EXPECT_EQ(ReadAt<float>(plugin->GetChunk(), kTempoAt), 120.00000762939453f);

    // A host without time info, or with a senseless tempo, leaves it as it is.
    for (const std::optional<double> tempo : {std::optional<double>{}, std::optional<double>{0.0},
                                              std::optional<double>{-5.0}, std::optional<double>{NAN}}) {
        plugin.host.tempo = tempo;
        Render(*plugin, 512, {});
        EXPECT_EQ(ReadAt<float>(plugin->GetChunk(), kTempoAt), 120.00000762939453f);
    }
}

TEST_F(Playback, LoopsOfAtMost320FramesAreTooShort) {
    const std::string shortLoop = folder.File("short.wav");
    WriteWave16(shortLoop, 1, 300, 44100, [](int, int) -> int16_t { return 1000; });
    LoadLoop(*plugin, shortLoop);
    const std::vector<uint8_t> chunk = plugin->GetChunk();
    EXPECT_EQ(TextAt(chunk, kWavePathAt), "To short");
    EXPECT_EQ(ReadAt<int32_t>(chunk, kWaveLengthAt), 320);
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(ReadAt<int32_t>(chunk, kMarkersAt + 4 * i), i * 20) << i;
    const Stereo out = Render(*plugin, 4096, {On(0, 36)});
    for (float s : out.left) ASSERT_EQ(s, 0.0f);
}

TEST_F(Playback, AFileThatIsNoWaveLeavesItsMessage) {
    const std::string text = folder.File("notes.wav");
    std::ofstream(text) << "RIFF....TEXTnot a wave file at all";
    LoadLoop(*plugin, text);
    EXPECT_EQ(TextAt(plugin->GetChunk(), kWavePathAt), "no wave: " + text + " (a text file)");
}

TEST_F(Playback, MarkersFollowTheLoopsLength) {
    const std::string twoBars = folder.File("two-bars.wav");
    WriteWave16(twoBars, 2, 2 * kLoopFrames, 44100, RampSample);
    LoadDc();
    EditRecord(*plugin, [&](auto& chunk) {
        WriteTextAt(chunk, kWavePathAt, kWavePathSize, twoBars);
        for (int i = 0; i <= 16; ++i) WriteAt<int32_t>(chunk, kMarkersAt + 4 * i, i * 5512);
    });
    const std::vector<uint8_t> chunk = plugin->GetChunk();
    EXPECT_EQ(ReadAt<int32_t>(chunk, kWaveLengthAt), 2 * kLoopFrames);
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(ReadAt<int32_t>(chunk, kMarkersAt + 4 * i), i * 11024) << i;
}

}  // namespace
}  // namespace zhost::testing
