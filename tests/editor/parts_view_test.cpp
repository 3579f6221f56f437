// The parts view through the form: step edits by mouse with their effect on
// the Beat record, the pixels its drawing operations fix, and what a drag
// redraws.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/panels/pitch_table.h"
#include "editor/shared_operations.h"
#include "engine/voice_requests.h"
#include "parts_fixture.h"

namespace zendrik::testing {
namespace {

using platform::kAlt;
using platform::kCtrl;
using platform::kShift;

class PartsViewTest : public PartsViewFixture {};

TEST_F(PartsViewTest, StepsAreTwentyOnePixelsWideWithSixteenPartsAndEightyFourWithFour) {
    ClearPattern();
    Note(1, 1, 1.0f, 1.0f, 0.5f);
    Open(kVolumeMode);
    // The volume bar lies 6 to 9 pixels into its step, from trunc(0.5 × 114 + 60) = 117 down to 176.
    const auto barAt = [&](int x) {
        return Pixel(x + 6, 117) == kColBright && Pixel(x + 9, 176) == kColBright && Pixel(x + 6, 116) == kBlack &&
               Pixel(x + 9, 116) == kBlack;
    };
    EXPECT_TRUE(barAt(21));
    SetPartCount(4);
    form().RepaintPanel(PanelId::kParts);
    EXPECT_FALSE(barAt(21));
    EXPECT_TRUE(barAt(84));
    SetMode(kPartsMode);
    EXPECT_EQ(Pixel(84 + 6, 117), kColDim);  // dim outside Volume mode
}

struct PointEdit {
    const char* what;
    int parts;
    uint8_t mode;
    int step;
    int y;
    uint8_t part;  // expected
    float pitch;
    float volume;
};

TEST_F(PartsViewTest, APressSetsWhatTheModeEditsAtItsHeight) {
    const PointEdit cases[] = {
        {"part at the top is the highest part", 16, kPartsMode, 5, 58, 16, 1.0f, 1.0f},
        {"with four parts the top is part 4", 4, kPartsMode, 5, 58, 4, 1.0f, 1.0f},
        {"y 168 empties the step", 16, kPartsMode, 5, 168, 0, 1.0f, 1.0f},
        {"step 0 is never emptied", 16, kPartsMode, 0, 175, 1, 1.0f, 1.0f},
        {"part 8 half way", 16, kPartsMode, 5, 58 + 55, 8, 1.0f, 1.0f},
        {"volume at the top is 1", 16, kVolumeMode, 4, 58, 3, 1.0f, 1.0f},
        {"volume at y 178 is 0", 16, kVolumeMode, 4, 178, 3, 1.0f, 0.0f},
        {"volume at y 118 is one half", 16, kVolumeMode, 4, 118, 3, 1.0f, 0.5f},
        {"pitch row 3 keeps backwards", 16, kPitchMode, 4, 72, 3, -1.781744f, 1.0f},
        {"pitch row 14 is a semitone down", 16, kPitchMode, 4, 58 + 65, 3, -0.9439112f, 1.0f},
    };
    for (const PointEdit& c : cases) {
        SCOPED_TRACE(c.what);
        SetPartCount(c.parts);
        ClearPattern();
        Note(c.step, 3, 1.0f, c.mode == kPitchMode ? -1.0f : 1.0f, c.mode == kVolumeMode ? 0.25f : 1.0f);
        if (c.mode != kPitchMode) Note(4, 3, 1.0f, 1.0f, c.mode == kVolumeMode ? 0.25f : 1.0f);
        Open(c.mode);
        Click(MidX(c.step), c.y);
        EXPECT_EQ(pattern().steps[c.step], c.part);
        EXPECT_FLOAT_EQ(pattern().pitches[c.step], c.pitch);
        EXPECT_FLOAT_EQ(pattern().volumes[c.step], c.volume);
        EXPECT_EQ(form().state.dragKind, DragKind::kNone);
        EXPECT_EQ(form().state.dragAnchor, -1);
        EXPECT_EQ(form().state.anchorStep, kNoStep);
    }
}

TEST_F(PartsViewTest, PitchRowZeroFitsTheNoteForwardsAndTheLastRowTakesTheFitAllSlot) {
    SetPartCount(4);  // steps of 11025 frames, parts of 22050
    ClearPattern();
    Note(0, 2, 1.0f, -1.0f);
    Note(3, 1);
    Open(kPitchMode);
    Click(MidX(0), 60);
    EXPECT_FLOAT_EQ(pattern().pitches[0], 22050.0f / (3 * 11025.0f));  // fills the time up to step 3

    Click(MidX(0), 179);  // below the table: row 26
    // The press computed the slot: the shortest part over the widest two steps.
    EXPECT_FLOAT_EQ(FitAllPitch(), 1.0f);
    EXPECT_FLOAT_EQ(pattern().pitches[0], 1.0f);
    pattern().pitches[3] = -2.0f;
    Click(MidX(3), 178);
    EXPECT_FLOAT_EQ(pattern().pitches[3], -1.0f);  // the direction stays
}

TEST_F(PartsViewTest, AStepIntervalFromTheFirstStepDecidesWhichStepsADragReaches) {
    ClearPattern();
    Open();
    form().state.stepInterval = 2;
    Down(MidX(3), 58);
    EXPECT_EQ(pattern().steps[3], 16);
    Move(MidX(4), 58);
    EXPECT_EQ(pattern().steps[4], 0);
    Move(MidX(5), 80);
    EXPECT_EQ(pattern().steps[5], 13);
    Up(MidX(5), 80);
}

TEST_F(PartsViewTest, ModifierKeysSwitchTheEditWhileTheDragRuns) {
    ClearPattern();
    Note(2, 5, 1.0f, 1.0f);
    Open(kPitchMode);
    form().state.stepInterval = 1;
    Down(MidX(2), 72);
    EXPECT_FLOAT_EQ(pattern().pitches[2], 1.781744f);
    Move(MidX(2), 58, kCtrl);
    EXPECT_EQ(form().state.dragKind, DragKind::kStepPart);
    EXPECT_EQ(pattern().steps[2], 16);
    EXPECT_FLOAT_EQ(pattern().pitches[2], 1.781744f);
    Move(MidX(2), 58 + 65);  // Ctrl released: pitch again
    EXPECT_EQ(form().state.dragKind, DragKind::kStepPitch);
    EXPECT_EQ(pattern().steps[2], 16);
    EXPECT_FLOAT_EQ(pattern().pitches[2], 0.9439112f);
    Move(MidX(2), 118, kShift);
    EXPECT_EQ(form().state.dragKind, DragKind::kStepVolume);
    EXPECT_FLOAT_EQ(pattern().volumes[2], 0.5f);
    Move(MidX(2), 62, kAlt);  // Alt is pitch whatever the mode
    EXPECT_EQ(form().state.dragKind, DragKind::kStepPitch);
    Up(MidX(2), 62);
}

TEST_F(PartsViewTest, EveryIntervalRepeatsAPartEditWithTheFollowingPartsWrappingToOne) {
    SetPartCount(4);
    ClearPattern();
    Open();
    form().state.everyInterval = 1;
    form().state.stepInterval = 2;
    Click(MidX(0), 58 + 90);
    EXPECT_EQ(pattern().steps[0], 3);
    EXPECT_EQ(pattern().steps[2], 4);
    EXPECT_EQ(pattern().steps[4], 1);
    EXPECT_EQ(pattern().steps[6], 2);
    EXPECT_EQ(pattern().steps[1], 0);
}

TEST_F(PartsViewTest, EveryIntervalRepeatsPitchAndVolumeOnlyOnNotes) {
    SetPartCount(4);
    ClearPattern();
    Note(1, 1);
    Note(3, 2, 1.0f, -1.0f);
    Note(7, 3);
    Open(kVolumeMode);
    form().state.everyInterval = 1;
    form().state.stepInterval = 2;
    Click(MidX(1), 118);
    EXPECT_FLOAT_EQ(pattern().volumes[1], 0.5f);
    EXPECT_FLOAT_EQ(pattern().volumes[3], 0.5f);
    EXPECT_FLOAT_EQ(pattern().volumes[7], 0.5f);
    EXPECT_EQ(pattern().steps[5], 0);
    SetMode(kPitchMode);
    Click(MidX(1), 72);
    EXPECT_FLOAT_EQ(pattern().pitches[1], 1.781744f);
    EXPECT_FLOAT_EQ(pattern().pitches[3], -1.781744f);
    EXPECT_FLOAT_EQ(pattern().pitches[7], 1.781744f);
}

TEST_F(PartsViewTest, APitchOrVolumeEditWithNoNoteAtOrBeforeThePointerChangesNothing) {
    ClearPattern();
    Note(6, 2);
    Open(kVolumeMode);
    const EffectProgram before = record();
    Click(MidX(3), 100);
    Click(MidX(3), 100, MouseButton::kRight);
    Click(MidX(3), 190);
    EXPECT_EQ(std::memcmp(&before.keyPatterns, &record().keyPatterns, sizeof before.keyPatterns), 0);
}

TEST_F(PartsViewTest, ARightClickReversesTheNoteAndASecondRestoresIt) {
    ClearPattern();
    Note(4, 2, 1.0f, 1.189162f);
    Open();
    // The wide end of each arrow: at the left for one pointing right.
    const Point pointingRight{StepX(4) + 13, 116};
    const Point pointingLeft{StepX(4) + 19, 116};
    const auto shows = [&](Point p) { return Pixel(p.x, p.y) == kColBright; };
    EXPECT_TRUE(shows(pointingRight));
    EXPECT_FALSE(shows(pointingLeft));
    Click(MidX(5), 100, MouseButton::kRight);  // step 5 is empty: the note at step 4 sounds there
    EXPECT_FLOAT_EQ(pattern().pitches[4], -1.189162f);
    EXPECT_FALSE(shows(pointingRight));
    EXPECT_TRUE(shows(pointingLeft));
    Click(MidX(4), 100, MouseButton::kRight);
    EXPECT_FLOAT_EQ(pattern().pitches[4], 1.189162f);
    EXPECT_TRUE(shows(pointingRight));
    EXPECT_FALSE(shows(pointingLeft));
}

TEST_F(PartsViewTest, EveryIntervalReversesTheLaterStepsWhetherOrNotTheyHoldNotes) {
    SetPartCount(4);
    ClearPattern();
    Note(1, 1);
    Open();
    form().state.everyInterval = 1;
    form().state.stepInterval = 3;
    Click(MidX(1), 100, MouseButton::kRight);
    EXPECT_FLOAT_EQ(pattern().pitches[1], -1.0f);
    EXPECT_FLOAT_EQ(pattern().pitches[4], -1.0f);
    EXPECT_FLOAT_EQ(pattern().pitches[7], -1.0f);
    EXPECT_FLOAT_EQ(pattern().pitches[2], 1.0f);
}

TEST_F(PartsViewTest, LengthDragsHaveAMinimumStopAtTheNextNoteAndTakeTheNaturalLengthOnTheRight) {
    SetPartCount(4);  // 8 steps of 84 pixels, parts of two steps
    ClearPattern();
    Note(2, 1, 1.0f);
    Note(5, 2, 1.0f, 2.0f);
    Open();
    Down(StepX(2) + 10, 190);
    EXPECT_EQ(form().state.dragKind, DragKind::kStepLength);
    EXPECT_EQ(form().state.dragAnchor, 2);
    Move(5, 190);  // left of the step's start
    EXPECT_FLOAT_EQ(pattern().lengths[2], 8.0f / 672 * static_cast<float>(StepX(2) + 4) - 2);
    Move(StepX(4) + 42, 190);
    EXPECT_FLOAT_EQ(pattern().lengths[2], 2.5f);
    Move(650, 190);
    EXPECT_FLOAT_EQ(pattern().lengths[2], 3.0f);  // cut back to the note at step 5
    Up(650, 190);
    EXPECT_EQ(form().state.dragKind, DragKind::kNone);

    Click(StepX(6), 195, MouseButton::kRight);  // step 6 is empty: the note at 5 sounds there
    EXPECT_FLOAT_EQ(pattern().lengths[5], 1.0f);  // two steps' part at double speed
    pattern().pitches[5] = 0.5f;
    Click(StepX(6), 195, MouseButton::kRight);
    EXPECT_FLOAT_EQ(pattern().lengths[5], 3.0f);  // four steps, cut back to the end of the pattern
}

TEST_F(PartsViewTest, EveryIntervalGivesTheLaterNotesTheSameLength) {
    SetPartCount(4);
    ClearPattern();
    Note(0, 1);
    Note(2, 2);
    Note(3, 3);
    Note(4, 4);
    Open();
    form().state.everyInterval = 1;
    form().state.stepInterval = 2;
    Click(StepX(1) + 42, 190);  // 1.5 steps from step 0
    EXPECT_FLOAT_EQ(pattern().lengths[0], 1.5f);
    EXPECT_FLOAT_EQ(pattern().lengths[2], 1.0f);  // cut back to step 3
    EXPECT_FLOAT_EQ(pattern().lengths[4], 1.5f);
    EXPECT_FLOAT_EQ(pattern().lengths[3], 1.0f);
}

TEST_F(PartsViewTest, MouseUpOfAPartDragCutsEveryLengthBackToTheNextNote) {
    ClearPattern();
    Note(0, 1, 6.0f);
    Note(8, 2, 9.0f);
    Open(kPartsMode);
    Down(MidX(4), 100);
    EXPECT_FLOAT_EQ(pattern().lengths[0], 6.0f);  // not while the button is down
    Up(MidX(4), 100);
    EXPECT_FLOAT_EQ(pattern().lengths[0], 4.0f);
    EXPECT_FLOAT_EQ(pattern().lengths[4], 1.0f);
    EXPECT_FLOAT_EQ(pattern().lengths[8], 9.0f);
}

TEST_F(PartsViewTest, APressOnTheWaveStripPlaysThePartUnderItUntilTheRelease) {
    Open();
    Voice& preview = engine().voice(kPreviewVoice);
    Down(StepX(4) + 1, 20);  // two steps a part: part 3
    EXPECT_EQ(form().state.dragKind, DragKind::kPartPreview);
    EXPECT_EQ(record().pattern(kPreviewPattern).steps[8], 3);
    EXPECT_EQ(RequestedState(preview), kStart);
    Up(StepX(4) + 1, 20);
    EXPECT_EQ(RequestedState(preview), kIdle);
    Click(0, 20);  // no marker below the pointer: an empty step
    EXPECT_EQ(record().pattern(kPreviewPattern).steps[0], 0);
}

TEST_F(PartsViewTest, DragsBeyondThePanelReachNoStepAndReadNoStepBeyondThePattern) {
    ClearPattern();
    Note(31, 2);
    Open(kPitchMode);
    form().state.stepInterval = 1;
    Down(MidX(31), 100);
    Move(672 * 4, 72);  // far to the right: the last note sounds there
    EXPECT_FLOAT_EQ(pattern().pitches[31], 1.781744f);
    Move(-300, 72, kCtrl);
    EXPECT_EQ(pattern().steps[0], 0);
    Up(-300, 72);
}

TEST_F(PartsViewTest, AStepOfNoTimeDrawsItsLengthAndKeepsItsPitchWhenFitted) {
    // A step of no time under a strong groove: its natural length has no end.
    SetPartCount(4);
    record().grooveAmount = 1.0f;
    record().grooveOffsets[2] = 60;
    record().grooveOffsets[3] = -60;
    engine().ComputeLoopTiming();
    ASSERT_EQ(engine().CurrentTiming().stepGrid[2], engine().CurrentTiming().stepGrid[3]);
    ClearPattern();
    Note(0, 1, 2.0f);
    Note(2, 2, 1.0f);
    Note(3, 3, 1.0f);
    Open(kPitchMode);
    EXPECT_EQ(Pixel(StepX(2) + 40, 186), kAqua);  // the lower length line runs on
    EXPECT_EQ(Pixel(StepX(0) + 40, 186), kAqua);
    Click(MidX(2), 60);  // fitting the part into no time leaves the pitch
    EXPECT_FLOAT_EQ(pattern().pitches[2], 1.0f);
    EXPECT_TRUE(std::isfinite(pattern().pitches[2]));
}

}  // namespace
}  // namespace zendrik::testing
