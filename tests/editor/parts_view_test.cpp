// SPDX-License-Identifier: GPL-3.0-or-later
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

    Click(StepX(6), 195, MouseButton::kRight);    // step 6 is empty: the note at 5 sounds there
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

namespace zendrik::testing {
namespace {

class PartsViewPixels : public PartsViewFixture {
protected:
    // A loop silent up to `from` and of one level after it, loaded with 16 parts.
    void LoadLevelLoop(int16_t level, int from = 0) {
        const std::string path = folder.File("level " + std::to_string(level) + ".wav");
        zhost::testing::WriteWave16(path, 2, 88200, 44100, [=](int, int f) { return f < from ? int16_t{0} : level; });
        instance.LoadLoop(path);
        SetPartCount(16);
    }
    bool Bright(int x, int y) const { return Pixel(x, y) == kColBright; }
};

TEST_F(PartsViewPixels, TheWaveStripPaintsTheQuietPartOfEachColumnFromTheTop) {
    // Column k reads frame 131 k: silence up to column 19, then one level.
    LoadLevelLoop(16384, 20 * 131);
    Open();
    EXPECT_TRUE(Bright(19, 27));  // silent: rows 0..27
    EXPECT_EQ(Pixel(19, 28), kColBarEven);
    EXPECT_TRUE(Bright(20, 11));  // half the smoothed level: rows 0..11
    EXPECT_EQ(Pixel(20, 12), kColBarEven);
    EXPECT_TRUE(Bright(21, 3));  // three quarters: rows 0..3
    EXPECT_EQ(Pixel(21, 4), kColBarEven);
    const int inPart = 42 * 3 + 22;  // away from the part's border mark and number
    EXPECT_TRUE(Bright(inPart, 0));  // the full level paints row 0 alone
    EXPECT_EQ(Pixel(inPart, 1), kColBarEven);
    EXPECT_EQ(Pixel(inPart, 29), kColBarEven);
    EXPECT_EQ(Pixel(inPart, 30), kBlack);

    LoadLevelLoop(0);
    form().RepaintPanel(PanelId::kParts);
    EXPECT_TRUE(Bright(inPart, 27));  // silence: rows 0..27
    EXPECT_EQ(Pixel(inPart, 28), kColBarEven);
}

TEST_F(PartsViewPixels, BarsAlternateTheirBackgrounds) {
    record().bars = 3;
    engine().ComputeLoopTiming();
    Open();
    EXPECT_EQ(Pixel(100, 29), kColBarEven);
    EXPECT_EQ(Pixel(224 + 100, 29), kColBarOdd);
    EXPECT_EQ(Pixel(448 + 100, 29), kColBarEven);
}

TEST_F(PartsViewPixels, TheRulerLabelsEveryBeatAndMarksTheSubdivisions) {
    const ImageList& labels = TheArtwork()->list(List::kRulerNumbers);
    struct Case {
        int parts;
        std::vector<int> images;  // per tick of the one bar
    };
    const Case cases[] = {
        {16, {0, 7, 8, 9, 1, 7, 8, 9, 2, 7, 8, 9, 3, 7, 8, 9}},
        {12, {0, 7, 8, 1, 7, 8, 2, 7, 8, 3, 7, 8}},
        {5, {0, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        SetPartCount(c.parts);
        Open();
        for (size_t i = 0; i < c.images.size(); ++i) {
            const int x = 672 * static_cast<int>(i) / c.parts;
            const Image& strip = labels.strip();
            for (int y = 0; y < 7; ++y) {
                for (int dx = 0; dx < 5; ++dx) {
                    const uint32_t source = strip.at(c.images[i] * 5 + dx, y);
                    if ((source >> 24) != 0xFF) continue;
                    ASSERT_EQ(Pixel(x + dx, 206 + y), source & 0xFFFFFF) << "tick " << i;
                }
            }
        }
    }
}

TEST_F(PartsViewPixels, PitchRowsLightFromUnityToThePitchWithTheFitTick) {
    SetPartCount(4);  // steps of 11025 frames, parts of 22050, 84 pixels a step
    ClearPattern();
    Note(0, 1, 1.0f, 1.189162f);
    Note(3, 2);
    Open(kPitchMode);
    const int r = StepX(0) + 3;
    const auto row = [](int j) { return 58 + 5 * j; };
    for (const int j : {9, 10, 11}) {
        EXPECT_TRUE(Bright(r + 12 + 3, row(j))) << j;  // past the tick's reach
        EXPECT_TRUE(Bright(r + 16, row(j))) << j;
        EXPECT_EQ(Pixel(r + 17, row(j)), kBlack) << j;
    }
    EXPECT_EQ(Pixel(r + 16, row(8)), kBlack);
    EXPECT_EQ(Pixel(r + 16, row(13)), kBlack);
    // The part fills three steps at 22050 / 33075: the first row at or below is 0.629974 (row 20).
    EXPECT_EQ(Pixel(r + 12, row(20)), kLime);
    EXPECT_EQ(Pixel(r + 14, row(20)), kLime);
    EXPECT_EQ(Pixel(r + 15, row(20)), kBlack);
    EXPECT_NE(Pixel(r + 12, row(19)), kLime);
    SetMode(kPartsMode);
    EXPECT_EQ(Pixel(r + 16, row(9)), kColDim);  // dim outside Pitch mode
}

TEST_F(PartsViewPixels, LengthLinesShowTheLengthAndWhereThePartsSoundEnds) {
    SetPartCount(4);
    ClearPattern();
    Note(0, 1, 2.0f, 2.0f);  // at double speed the part's sound ends after one step
    Note(4, 2, 1.0f, 1.0f);
    Open();
    // Step 0: upper line to 168, lower one stops at trunc(1 × 84 − 2) = 82.
    EXPECT_EQ(Pixel(0, 183), kAqua);
    EXPECT_EQ(Pixel(0, 184), kAqua);
    EXPECT_EQ(Pixel(1, 184), kBlack);
    EXPECT_EQ(Pixel(167, 185), kAqua);
    EXPECT_EQ(Pixel(168, 185), kBlack);
    EXPECT_EQ(Pixel(82, 186), kAqua);
    EXPECT_EQ(Pixel(83, 186), kBlack);
    // Step 4: its part lasts two steps, longer than the note: the lower line runs its length.
    EXPECT_EQ(Pixel(4 * 84 + 83, 186), kAqua);
    EXPECT_EQ(Pixel(4 * 84 + 84, 186), kBlack);
}

TEST_F(PartsViewPixels, APitchDragShowsWhereThePartsSoundEndsInTheLengthBand) {
    SetPartCount(4);
    ClearPattern();
    Note(0, 1, 1.0f, 2.0f);
    Open(kPitchMode);
    Down(MidX(0), 118);  // row 13: pitch 1.0, the part lasts two steps
    EXPECT_FLOAT_EQ(pattern().pitches[0], 1.0f);
    const int e = 2 * 84 + 3 - 2;
    EXPECT_EQ(Pixel(e, 183), kYellow);
    EXPECT_EQ(Pixel(e, 185), kYellow);
    EXPECT_NE(Pixel(e, 186), kYellow);
    Up(MidX(0), 118);
    form().RepaintPanel(PanelId::kParts);
    EXPECT_NE(Pixel(e, 183), kYellow);  // the length lines of a paint draw over it
}

TEST_F(PartsViewPixels, IntervalMarksShowTheStepsADragReachesUntilTheRelease) {
    ClearPattern();
    Open();
    form().state.stepInterval = 2;
    Down(MidX(3), 100);
    // Steps 1, 3, 5, ...: trunc(1 × 21 + 2) = 23 pixels into every second step.
    for (const int d : {0, 2, 30}) {
        EXPECT_TRUE(Bright(21 * d + 23, 180)) << d;
        EXPECT_TRUE(Bright(21 * d + 25, 182)) << d;
        EXPECT_EQ(Pixel(21 * d + 26, 181), kBlack) << d;
    }
    EXPECT_EQ(Pixel(21 + 23, 181), kBlack);
    Up(MidX(3), 100);
    EXPECT_EQ(Pixel(23, 181), kBlack);
}

TEST_F(PartsViewPixels, AnAllNotesOffRedrawsEveryPitchScaleAndTheLengths) {
    ClearPattern();
    Note(6, 2);
    Open(kPitchMode);
    const int r = StepX(6) + 3;
    EXPECT_EQ(Pixel(r + 16, 58), kBlack);
    pattern().pitches[6] = 2.0f;
    pattern().lengths[6] = 3.0f;
    record().refreshRequests = kRefreshAllNotesOff;
    form().RefreshFromEngine();
    EXPECT_TRUE(Bright(r + 16, 58));  // row 0: an octave up
    EXPECT_EQ(Pixel(StepX(6) + 62, 185), kAqua);
}

TEST_F(PartsViewPixels, WhileThePresetListIsOpenTheStepViewStaysUnderIt) {
    ClearPattern();
    Note(2, 3, 1.0f);
    Open();
    form().state.editMode = kPresetListMode;
    form().SetPanelVisible(PanelId::kPresetList, true);
    const auto listPixels = [&] {
        std::vector<Rgb> pixels;
        const platform::PixelBuffer b = form().backBuffer();
        const Rect list = layout::kPresetList;
        for (int y = list.top; y < list.bottom; ++y) {
            for (int x = list.left; x < list.right; ++x) pixels.push_back(b.pixels[y * b.width + x]);
        }
        return pixels;
    };
    const std::vector<Rgb> list = listPixels();
    pattern().pitches[2] = 2.0f;
    form().partsView().RedrawSteps();
    form().partsView().DrawPitch(2);
    Click(StepX(2) + 10, 200);              // a length drag below the list: the length lines lie under it
    EXPECT_NE(pattern().lengths[2], 1.0f);  // the drag still sets the length
    EXPECT_EQ(listPixels(), list);
    form().SetPanelVisible(PanelId::kPresetList, false);
    EXPECT_EQ(Pixel(StepX(2) + 3 + 16, 58), kColDim);  // what changed meanwhile shows once the list is gone
}

bool InInfoLine(const platform::PixelRect& r) {
    return r.top >= layout::kInfoLineAt.y && r.bottom <= layout::kInfoLineAt.y + layout::kInfoLineHeight;
}

TEST_F(PartsViewPixels, ADragRedrawsOnlyWhatItTouches) {
    ClearPattern();
    for (int s = 0; s < 32; s += 2) Note(s, 3);
    Open(kVolumeMode);
    form().state.stepInterval = 1;
    Down(MidX(10), 100);
    editor->window->ForgetShown();
    Move(MidX(10), 130);
    const Rect column = RectAt(layout::kParts.left + StepX(10), layout::kParts.top, 21, 220);
    ASSERT_FALSE(editor->window->shown().empty());
    for (const platform::PixelRect& r : editor->window->shown()) {
        if (InInfoLine(r)) continue;  // it shows the value being set
        EXPECT_TRUE(r.left >= column.left && r.right <= column.right && r.top >= column.top &&
                    r.bottom <= column.bottom)
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    Up(MidX(10), 130);

    SetMode(kMarksMode);
    form().ComputeZoomColumns();
    Down(330, 120);
    editor->window->ForgetShown();
    Move(340, 120);
    const Rect markers{layout::kParts.left + 200, layout::kParts.top + 62, layout::kParts.left + 671,
                       layout::kParts.top + 159};
    ASSERT_FALSE(editor->window->shown().empty());
    for (const platform::PixelRect& r : editor->window->shown()) {
        if (InInfoLine(r)) continue;
        EXPECT_TRUE(r.left >= markers.left && r.right <= markers.right && r.top >= markers.top &&
                    r.bottom <= markers.bottom)
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    Up(340, 120);
}

}  // namespace
}  // namespace zendrik::testing
