// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern, marker and preview operations the panels share.
#include <gtest/gtest.h>

#include "editor/panels/pitch_table.h"
#include "editor/shared_operations.h"
#include "engine/text_field.h"
#include "engine/voice_requests.h"
#include "tests/engine/fake_engine_host.h"
#include "tests/host/wav_fixture.h"

namespace zendrik {
namespace {

// Each test sets up steps, lengths, pitches and markers in a program record, calls one shared
// operation and reads the result back from the same record. The record has 4 parts, so steps 0 to
// 7 are in use, and a step value of 0 means no note. The length and pitch operations also take the
// loop timing, computed once in the constructor from the record and the host's rate. The preview
// and silence tests go through the engine, which is built on the same record, and inspect the
// voice's fields without rendering audio.
class SharedOperationsTest : public ::testing::Test {
protected:
    SharedOperationsTest() {
        record.partCount = 4;  // 8 steps in use
        ComputeTimingNow();
    }
    // The timing is a stored result: a test that changes the part count or the rate must call this
    // again before it passes timing on.
    void ComputeTimingNow() { timing = ComputeTiming(record, host.rate); }
    Pattern& pattern() { return record.pattern(0); }
    // Sets all three values of a step, so a call with part 0 empties the step and also puts its
    // length and pitch back to 1 unless others are given.
    void Note(int s, uint8_t part, float length = 1.0f, float pitch = 1.0f) {
        pattern().steps[s] = part;
        pattern().lengths[s] = length;
        pattern().pitches[s] = pitch;
    }
    // Only the steps are emptied. Lengths and pitches keep what they held, so a test that depends
    // on them sets them itself.
    void Clear() {
        for (int s = 0; s < kStepCount; ++s) pattern().steps[s] = 0;
    }

    // The engine is constructed from the record and the host, so both must stay declared before
    // it.
    EffectProgram record;
    testing::FakeEngineHost host;
    BeatEngine engine{record, host};
    LoopTiming timing;
};

TEST_F(SharedOperationsTest, LastNoteAtOrBeforeScansDownwards) {
    Clear();
    EXPECT_EQ(LastNoteAtOrBefore(pattern(), 0), -1);
    EXPECT_EQ(LastNoteAtOrBefore(pattern(), 7), -1);
    Note(3, 2);
    EXPECT_EQ(LastNoteAtOrBefore(pattern(), 2), -1);
    EXPECT_EQ(LastNoteAtOrBefore(pattern(), 3), 3);
    // The scan passes the empty steps 6, 5 and 4 before it meets the note at 3.
    EXPECT_EQ(LastNoteAtOrBefore(pattern(), 6), 3);
}

TEST_F(SharedOperationsTest, ClampLengthReachesTheNextNoteOrTheEndOfTheUsedSteps) {
    Clear();
    // Both lengths start longer than their room: the note at 1 has 4 - 1 = 3 steps before the next
    // note.
    Note(1, 1, 5.0f);
    Note(4, 2, 9.0f);
    ClampLength(record, 0, 1);
    EXPECT_FLOAT_EQ(pattern().lengths[1], 3.0f);
    ClampLength(record, 0, 4);
    EXPECT_FLOAT_EQ(pattern().lengths[4], 4.0f);  // 2n - 4 with n = 4
    pattern().lengths[4] = 2.5f;
    ClampLength(record, 0, 4);
    EXPECT_FLOAT_EQ(pattern().lengths[4], 2.5f);  // shorter lengths stay
    // With the note at 4 the room here would be 2 steps, so a 7 that survives shows that the empty
    // step was skipped.
    pattern().lengths[2] = 7.0f;
    ClampLength(record, 0, 2);  // an empty step is left alone
    EXPECT_FLOAT_EQ(pattern().lengths[2], 7.0f);
}

// Beyond step 2n the room runs to the next note among all 32 steps, or to step 32.
TEST_F(SharedOperationsTest, ClampLengthBeyondTheUsedStepsReachesTheNextNoteOrStep32) {
    Clear();
    Note(10, 3, 9.0f);
    Note(13, 4, 9.0f);
    Note(29, 5, 9.0f);
    ClampLength(record, 0, 10);
    EXPECT_FLOAT_EQ(pattern().lengths[10], 3.0f);
    ClampLength(record, 0, 13);
    // The next note is at 29, which leaves 16 steps, so a length of 9 needs no cut.
    EXPECT_FLOAT_EQ(pattern().lengths[13], 9.0f);
    ClampLength(record, 0, 29);
    EXPECT_FLOAT_EQ(pattern().lengths[29], 3.0f);
}

// One bar at 120 BPM and 44100 Hz is 88200 frames; 4 parts make steps of 11025 frames.
TEST_F(SharedOperationsTest, NaturalLengthIsThePartsDurationInStepsAtItsPitch) {
    Clear();
    Note(0, 2, 1.0f, 1.0f);
    // Part p lies between markers p - 1 and p, and 22050 / 11025 gives the two steps.
    record.markers[2] = record.markers[1] + 22050;  // part 2 lasts two steps at its own pitch
    EXPECT_FLOAT_EQ(NaturalLength(record, timing, 0, 0), 2.0f);
    // The sign only sets the direction; the length divides by the magnitude, 2 / 0.5 = 4.
    pattern().pitches[0] = -0.5f;  // backwards at half speed lasts twice as long
    EXPECT_FLOAT_EQ(NaturalLength(record, timing, 0, 0), 4.0f);
    // Step 1 holds no note, and its natural length is 0 rather than an error.
    EXPECT_FLOAT_EQ(NaturalLength(record, timing, 0, 1), 0.0f);
}

TEST_F(SharedOperationsTest, AutoLengthGivesNotesTheirNaturalLengthCutAndEmptyStepsOne) {
    Clear();
    record.markers[1] = 0;
    record.markers[2] = 100000;  // a part far longer than the loop
    Note(0, 2, 1.0f, 1.0f);
    Note(3, 1, 1.0f, 1.0f);
    // A zero beforehand makes sure that the 1 expected below is written by AutoLength.
    pattern().lengths[1] = 0.0f;
    AutoLength(record, timing, 0, 0);
    // 100000 / 11025 is about 9.07 steps, cut to the three steps before the note at 3.
    EXPECT_FLOAT_EQ(pattern().lengths[0], 3.0f);
    AutoLength(record, timing, 0, 1);
    EXPECT_FLOAT_EQ(pattern().lengths[1], 1.0f);
}

TEST_F(SharedOperationsTest, FitPitchFillsTheTimeUpToTheNextNoteForwards) {
    Clear();
    // The old pitch is negative, so the positive results below show that neither its direction nor
    // its size is carried over.
    Note(1, 3, 1.0f, -2.0f);
    Note(5, 1);
    record.markers[3] = record.markers[2] + 22050;  // part 3: two steps of audio
    FitPitch(record, timing, 0, 1);
    EXPECT_FLOAT_EQ(pattern().pitches[1], 0.5f);  // stretched over the four steps up to step 5
    // Part 0 removes the note at 5, which moves the limit for step 1 to the end of the used steps,
    // 8 - 1 = 7.
    Note(5, 0);
    FitPitch(record, timing, 0, 1);  // no later note: up to step 2n, seven steps
    EXPECT_FLOAT_EQ(pattern().pitches[1], 2.0f / 7.0f);
}

// A loop at 48000 Hz in a 44100 Hz host: a step of 11025 frames holds 12000 of the loop's.
TEST_F(SharedOperationsTest, ALoopAtAnotherRateIsMeasuredInItsOwnFrames) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop48k.wav");
    zhost::testing::WriteWave16(loop, 1, 96000, 48000, [](int, int i) { return static_cast<int16_t>(i % 1000); });
    CopyText(record.wavePath, loop.c_str());
    ASSERT_TRUE(engine.ReadLoop());
    for (int i = 0; i <= 4; ++i) record.markers[i] = 12000 * i;  // parts of one step each
    const LoopTiming measured = engine.CurrentTiming();
    Clear();
    Note(0, 1);
    Note(2, 2);
    EXPECT_FLOAT_EQ(NaturalLength(record, measured, 0, 0), 1.0f);
    FitPitch(record, measured, 0, 0);
    EXPECT_FLOAT_EQ(pattern().pitches[0], 0.5f);  // one step of audio over the two up to step 2
    ComputeFitAllPitch(record, measured);
    EXPECT_FLOAT_EQ(FitAllPitch(), 0.5f);  // the shortest part over the widest two steps
}

TEST_F(SharedOperationsTest, ResetMarksSpreadsTheInnerMarkersEvenly) {
    DisplayTexts texts{"from File", "default"};
    record.markers[0] = 100;
    record.markers[4] = 1100;
    // With false the outer markers stay as they are: 1100 - 100 = 1000 frames over 4 parts puts
    // the inner markers 250 apart.
    ResetMarks(record, texts, false);
    EXPECT_EQ(record.markers[1], 350);
    EXPECT_EQ(record.markers[2], 600);
    EXPECT_EQ(record.markers[3], 850);
    EXPECT_EQ(record.markers[0], 100);
    EXPECT_EQ(texts.marksName, "from File");
}

TEST_F(SharedOperationsTest, ResetMarksWithDefaultsCoversTheWholeWave) {
    DisplayTexts texts{"from File", "default"};
    record.partCount = 3;
    record.markers[0] = 10;
    record.waveLength = 1000;
    // With true the outer markers are first moved to 0 and the wave length, so the 10 set above is
    // lost. Thirds of 1000 are cut to whole frames, 333 and 666.
    ResetMarks(record, texts, true);
    EXPECT_EQ(record.markers[0], 0);
    EXPECT_EQ(record.markers[1], 333);
    EXPECT_EQ(record.markers[2], 666);
    EXPECT_EQ(record.markers[3], 1000);
    EXPECT_EQ(texts.marksName, "default");
}

TEST_F(SharedOperationsTest, StartPreviewOfPart255WritesEmptyStepsAndStillStarts) {
    // The step value is the argument plus one; 256 has a low byte of 0, which is the value of an
    // empty step.
    StartPreview(engine, 255);
    const Pattern& preview = record.pattern(kPreviewPattern);
    for (const int s : {0, 8, 16, 24}) {
        EXPECT_EQ(preview.steps[s], 0);
        EXPECT_FLOAT_EQ(preview.pitches[s], 1.0f);
        EXPECT_FLOAT_EQ(preview.lengths[s], 1.0f);
    }
    // No audio is processed here, so the start request is still pending in the voice.
    EXPECT_EQ(engine.voice(kPreviewVoice).state.load(), kStart);
    EXPECT_FLOAT_EQ(engine.voice(kPreviewVoice).level.load(), 1.0f);
    EXPECT_EQ(engine.voice(kPreviewVoice).startOffset.load(), 0);
}

TEST_F(SharedOperationsTest, StartPreviewPlaysPartQPlusOneOnFourSteps) {
    // 16 parts bring all 32 steps into use, so the four preview steps lie within the used range.
    record.partCount = 16;
    StartPreview(engine, 2);
    const Pattern& preview = record.pattern(kPreviewPattern);
    for (const int s : {0, 8, 16, 24}) EXPECT_EQ(preview.steps[s], 3);
    EXPECT_EQ(preview.steps[1], 0);
}

TEST_F(SharedOperationsTest, StopVoiceSilencesAtOnce) {
    Voice& voice = engine.voice(5);
    // A nonzero offset shows that silencing clears it along with the state.
    voice.releaseOffset = 77;
    voice.state = kPlaying;
    SilenceVoice(voice);
    EXPECT_EQ(voice.state.load(), kIdle);
    EXPECT_EQ(voice.releaseOffset.load(), 0);
}

}  // namespace
}  // namespace zendrik
