// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel through the form: cells stored while dragging, the tempo
// drag by digit, the lock, copy and paste, and the work of each mouse-up.
#include <gtest/gtest.h>

#include <cmath>

#include "panel_fixture.h"

namespace zendrik::testing {
namespace {

using platform::MouseButton;

// The rows are heights inside the panel. A press on the tempo row changes digits or hits the lock
// depending on its x, so both kLock and kTempoRow lie at y 70.
constexpr PanelId kPanel = PanelId::kControls;
constexpr int kIntervalRow = 10;
constexpr int kPartsRow = 30;
constexpr int kBarsRow = 50;
constexpr int kTempoRow = 70;
constexpr Point kLock{100, 70};

class ControlPanelTest : public ::testing::Test {
protected:
    // These are the starting values that the expected results below build on, such as 120 plus one
    // step of 100 giving 220.
    void SetUp() override {
        record.partCount = 16;
        record.bars = 1;
        record.tempo = 120.0f;
    }
    // The fake host's tempo is static and outlives the test, so leaving it set would give later
    // tests a host with time info.
    void TearDown() override { FakeHost::tempo.reset(); }

    Instance instance;
    EffectProgram& record = instance.record();
};

enum class Row { kInterval, kParts, kBars };

// moves holds the pointer's x after the press, as places in the panel and not as distances.
// expected is the value after the last of them.
struct CellCase {
    Row row;
    int pressX;
    std::vector<int> moves;
    int expected;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << "row " << static_cast<int>(c.row) << " pressed at x " << c.pressX << ", " << c.moves.size() << " moves";
}

class CellDragTest : public ControlPanelTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellDragTest, StoresTheValueAtOnceAndFramesItsCell) {
    const CellCase& c = GetParam();
    PanelEditor editor(instance);
    const int y = c.row == Row::kInterval ? kIntervalRow : c.row == Row::kParts ? kPartsRow : kBarsRow;
    // The value is read afresh at each call, so the same check serves during the drag and after
    // the release. The step interval lives in the editor's state, while parts and bars live in the
    // shared record and are read through LoadShared.
    const auto value = [&] {
        return c.row == Row::kInterval ? editor.state().stepInterval
               : c.row == Row::kParts  ? LoadShared(record.partCount)
                                       : LoadShared(record.bars);
    };
    editor.Press(kPanel, c.pressX, y);
    for (const int x : c.moves) editor.Move(kPanel, x, y);
    EXPECT_EQ(value(), c.expected) << "while the button is down";
    // The chosen cell's frame: its top-left corner, in the bright colour.
    const Point corner = c.row == Row::kInterval ? Point{(c.expected - 1) * 13, 3}
                         : c.row == Row::kParts  ? Point{(c.expected - 4) * 13, 27}
                                                 : Point{(c.expected - 1) * 13, 45};
    EXPECT_EQ(editor.Pixel(kPanel, corner.x, corner.y), kColBright);
    editor.Release(kPanel, c.moves.empty() ? c.pressX : c.moves.back(), y);
    EXPECT_EQ(value(), c.expected);
    EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
}

// A cell is x / 13, added to the row's lowest value and then limited. In the bars row, x 103 gives
// 7 + 1 = 8 and x 104 gives 9. In the parts row, x 181 gives 13 + 4 = 17, held to 16, and x -30 is
// held to 4. After several moves just the last place counts, so 40, 90, 12 ends at 4.
INSTANTIATE_TEST_SUITE_P(Cells, CellDragTest,
                         ::testing::Values(CellCase{Row::kParts, 0, {}, 4}, CellCase{Row::kParts, 0, {181}, 16},
                                           CellCase{Row::kParts, 100, {-30}, 4}, CellCase{Row::kParts, 65, {}, 9},
                                           CellCase{Row::kParts, 0, {40, 90, 12}, 4}, CellCase{Row::kBars, 0, {}, 1},
                                           CellCase{Row::kBars, 10, {181}, 9}, CellCase{Row::kBars, 103, {}, 8},
                                           CellCase{Row::kBars, 104, {}, 9}, CellCase{Row::kInterval, 0, {}, 1},
                                           CellCase{Row::kInterval, 90, {}, 7}, CellCase{Row::kInterval, 91, {}, 8},
                                           CellCase{Row::kInterval, 0, {113}, 8},
                                           CellCase{Row::kInterval, 50, {-1}, 1}));

TEST_F(ControlPanelTest, MovingToAnotherCellRestoresTheArtworkUnderTheOldFrame) {
    PanelEditor editor(instance);
    EXPECT_EQ(editor.Pixel(kPanel, 12 * 13, 27), kColBright);  // 16 parts
    editor.Press(kPanel, 0, kPartsRow);
    // Frames are 14 pixels wide on a 13 pixel pitch, so they reach one column into the next cell.
    // The whole 14 by 15 area has to be restored or a bright edge would stay behind.
    EXPECT_TRUE(editor.ShowsBackground(kPanel, {12 * 13, 27, 12 * 13 + 14, 42}));
    EXPECT_EQ(editor.Pixel(kPanel, 0, 27), kColBright);
    EXPECT_EQ(editor.Pixel(kPanel, 14 - 1, 41), kColBright);
    EXPECT_NE(editor.Pixel(kPanel, 14, 41), kColBright);
}

TEST_F(ControlPanelTest, PaintFramesTheChosenCellsAndBothButtons) {
    record.partCount = 7;
    record.bars = 2;
    PanelEditor editor(instance);
    // The first three frames are the chosen cells: interval 2, which a new editor starts with, 7
    // parts at (7 - 4) * 13 = 39, and 2 bars. The last two are the copy and paste buttons, framed
    // whatever the values are.
    const Rect frames[] = {{13, 3, 27, 18}, {39, 27, 53, 42}, {13, 45, 27, 60}, {114, 3, 143, 18}, {149, 3, 182, 18}};
    for (const Rect& f : frames) {
        EXPECT_EQ(editor.Pixel(kPanel, f.left, f.top), kColBright) << f.left << "," << f.top;
        EXPECT_EQ(editor.Pixel(kPanel, f.right - 1, f.bottom - 1), kColBright) << f.right << "," << f.bottom;
        EXPECT_EQ(editor.Pixel(kPanel, f.left, (f.top + f.bottom) / 2), kColBright);
    }
    EXPECT_TRUE(editor.Shows(kPanel, List::kLock, 0, {60, 64}));
}

struct TempoCase {
    int x;
    std::vector<int> moves;  // pointer y after the press at the tempo row
    float expected;
};

void PrintTo(const TempoCase& c, std::ostream* out) {
    *out << "x " << c.x << ", " << c.moves.size() << " moves, to " << c.expected;
}

class TempoDragTest : public ControlPanelTest, public ::testing::WithParamInterface<TempoCase> {};

// The press picks the step size from x and notes the pointer's height. After that a move changes
// the tempo by one step at most, however far it goes.
TEST_P(TempoDragTest, StepsByTheDigitUnderThePointerOnePerMove) {
    PanelEditor editor(instance);
    editor.Press(kPanel, GetParam().x, kTempoRow);
    for (const int y : GetParam().moves) editor.Move(kPanel, GetParam().x, y);
    EXPECT_EQ(LoadShared(record.tempo), GetParam().expected);
    editor.Release(kPanel, GetParam().x, GetParam().moves.empty() ? kTempoRow : GetParam().moves.back());
    EXPECT_EQ(LoadShared(record.tempo), GetParam().expected);
}

// A step needs 4 pixels: from 70, a move to 66 adds 100 but a move to 67 does nothing. The
// reference height then follows the pointer, so 66, 70, 74 gives 220, 120 and then 20, held to the
// lowest tempo of 60. In the same way 320 is held to 260. The expected sums are written in float,
// as the check is exact and must round as the stored value does.
INSTANTIATE_TEST_SUITE_P(Digits, TempoDragTest,
                         ::testing::Values(TempoCase{3, {}, 120.0f}, TempoCase{3, {66}, 220.0f},
                                           TempoCase{3, {66, 62}, 260.0f}, TempoCase{3, {74}, 60.0f},
                                           TempoCase{3, {67}, 120.0f}, TempoCase{3, {-200}, 220.0f},
                                           TempoCase{3, {66, 70, 74}, 60.0f}, TempoCase{3, {66, 71}, 120.0f},
                                           TempoCase{10, {66}, 130.0f}, TempoCase{20, {74, 78}, 118.0f},
                                           TempoCase{28, {66}, 120.0f + 0.1f}, TempoCase{37, {74}, 120.0f - 0.01f},
                                           TempoCase{56, {66}, 120.0f + 0.00001f}));

TEST_F(ControlPanelTest, TheTempoStepFollowsTheDigit) {
    // Each pair gives the first and last x of a digit's range and its number k, whose step is 100
    // / 10^k: k 0 steps by 100, k 3 by 0.1. The last range lies right of the seven drawn digits
    // and steps by 0.00001, finer than the display can show.
    const std::pair<std::vector<int>, int> digits[] = {{{0, 8}, 0},   {{9, 15}, 1},  {{16, 26}, 2}, {{27, 33}, 3},
                                                       {{34, 40}, 4}, {{41, 47}, 5}, {{48, 54}, 6}, {{55, 58}, 7}};
    PanelEditor editor(instance);
    for (const auto& [xs, k] : digits) {
        for (const int x : xs) {
            editor.Press(kPanel, x, kTempoRow);
            EXPECT_FLOAT_EQ(editor.state().tempoStep, static_cast<float>(100.0 / std::pow(10.0, k))) << "x " << x;
            // The drag is ended each time so that the next press starts a new one with its own
            // step.
            editor.Release(kPanel, x, kTempoRow);
        }
    }
}

// Seven z09list digits at the display's places.
bool ShowsTempoDigits(const PanelEditor& editor, const int (&digits)[7]) {
    // Digits are 7 pixels apart except between the third and the fourth, where the wider gap of 11
    // separates the whole part from the four decimals.
    const int xs[] = {3, 10, 17, 28, 35, 42, 49};
    for (int i = 0; i < 7; ++i) {
        if (!editor.Shows(kPanel, List::kTempoDigits, digits[i], {xs[i], 66})) return false;
    }
    return true;
}

TEST_F(ControlPanelTest, TheDisplayTruncatesTheStoredTempo) {
    PanelEditor editor(instance);
    EXPECT_TRUE(ShowsTempoDigits(editor, {1, 2, 0, 0, 0, 0, 0}));
    editor.Press(kPanel, 28, kTempoRow);
    editor.Move(kPanel, 28, 60);
    // 120.1 as a float lies just below a tenth.
    EXPECT_TRUE(ShowsTempoDigits(editor, {1, 2, 0, 0, 9, 9, 9}));
    // The next step reaches 120.2, which as a float is again slightly low, so cutting off after
    // four decimals shows 120.1999. Rounding instead would fail both checks.
    editor.Move(kPanel, 28, 50);
    EXPECT_TRUE(ShowsTempoDigits(editor, {1, 2, 0, 1, 9, 9, 9}));
}

TEST_F(ControlPanelTest, TheLockTakesTheHostTempoAndRefusesDrags) {
    PanelEditor editor(instance);
    // 133.5 and 99 are exact in float as well as double, so the stored tempo can be compared
    // without a tolerance.
    FakeHost::tempo = 133.5;
    editor.Click(kPanel, kLock.x, kLock.y);
    EXPECT_EQ(LoadShared(record.tempoLock), 1);
    EXPECT_EQ(LoadShared(record.tempo), 133.5f);
    EXPECT_TRUE(editor.Shows(kPanel, List::kLock, 1, {60, 64}));
    EXPECT_TRUE(ShowsTempoDigits(editor, {1, 3, 3, 5, 0, 0, 0}));

    editor.Press(kPanel, 3, kTempoRow);
    // A refused press starts no drag, which is why the move and the release after it find nothing
    // to act on.
    EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
    editor.Move(kPanel, 3, 20);
    editor.Release(kPanel, 3, 20);
    EXPECT_EQ(LoadShared(record.tempo), 133.5f);

    // Unlocking reads the host as well, so a tempo that changed while locked is taken over at that
    // click.
    FakeHost::tempo = 99.0;
    editor.Click(kPanel, kLock.x, kLock.y);
    EXPECT_EQ(LoadShared(record.tempoLock), 0);
    EXPECT_EQ(LoadShared(record.tempo), 99.0f);
    EXPECT_TRUE(editor.Shows(kPanel, List::kLock, 0, {60, 64}));

    FakeHost::tempo.reset();  // a host without time info leaves the tempo
    editor.Click(kPanel, kLock.x, kLock.y);
    EXPECT_EQ(LoadShared(record.tempoLock), 1);
    EXPECT_EQ(LoadShared(record.tempo), 99.0f);
}

// Under the lock the audio callback takes a changed host tempo and asks for the digits.
TEST_F(ControlPanelTest, UnderTheLockTheDigitsFollowTheHostAfterABlock) {
    PanelEditor editor(instance);
    FakeHost::tempo = 120.0;
    editor.Click(kPanel, kLock.x, kLock.y);
    FakeHost::tempo = 150.0;
    std::vector<float> left(64), right(64);
    float* outputs[] = {left.data(), right.data()};
    // The block changes the tempo in the record but draws nothing. The digits change when the form
    // handles the refresh request, so drawing stays out of the audio callback.
    instance.effect()->processReplacing(instance.effect(), nullptr, outputs, 64);
    EXPECT_TRUE(ShowsTempoDigits(editor, {1, 2, 0, 0, 0, 0, 0})) << "not before the refresh";
    editor.form->RefreshFromEngine();
    EXPECT_TRUE(ShowsTempoDigits(editor, {1, 5, 0, 0, 0, 0, 0}));
}

TEST_F(ControlPanelTest, TheLockDoesNotEndADrag) {
    PanelEditor editor(instance);
    // The drag kind is set by hand, without a real drag, to show that a press on the lock leaves
    // the field alone.
    editor.state().dragKind = DragKind::kScratch;
    editor.Press(kPanel, kLock.x, kLock.y);
    EXPECT_EQ(editor.state().dragKind, DragKind::kScratch);
}

TEST_F(ControlPanelTest, ATempoDragEndsWithTheLengthsAndStepsOutsideMarksMode) {
    // The instance is shared by the three passes, so the tempo climbs from 120 to 220 and then to
    // the limit of 260, while each editor starts with a fresh state.
    for (const uint8_t mode : {kPartsMode, kPitchMode, kMarksMode}) {
        PanelEditor editor(instance);
        editor.state().editMode = mode;
        editor.Press(kPanel, 3, kTempoRow);
        editor.Move(kPanel, 3, 60);
        // Anything logged while dragging is dropped, so the comparison covers the mouse-up alone.
        editor.log.clear();
        editor.Release(kPanel, 3, 60);
        const std::vector<std::string> expected =
            mode == kMarksMode ? std::vector<std::string>{} : std::vector<std::string>{"DrawLengths", "RedrawSteps"};
        EXPECT_EQ(editor.log, expected) << int{mode};
    }
}

// Patterns whose every step names a part, 16 down to 1, each 5 steps long.
void FillAllSteps(EffectProgram& record) {
    for (int p = 0; p < kPatternCount; ++p) {
        for (int s = 0; s < kStepCount; ++s) {
            // Steps 0 to 15 get parts 16 down to 1, and steps 16 to 31 repeat them, so the higher
            // numbers exceed a smaller part count and have to be lowered.
            record.pattern(p).steps[s] = static_cast<uint8_t>(16 - s % 16);
            record.pattern(p).lengths[s] = 5.0f;
        }
    }
}

TEST_F(ControlPanelTest, FewerPartsClampTheLastNotesAndThePartNumbersAtMouseUp) {
    FillAllSteps(record);
    Pattern& gapped = record.pattern(6);
    // With its last three active steps empty, pattern 6 has its last note at step 12, which tests
    // that the clamp looks for the last note and not simply for step 15.
    for (int s = 13; s < 16; ++s) gapped.steps[s] = 0;
    gapped.lengths[12] = 10.0f;
    PanelEditor editor(instance);
    // 54 / 13 is 4, and 4 + 4 gives 8 parts. A pattern then plays 2 × 8 = 16 steps, which is the
    // range the clamping covers.
    editor.Press(kPanel, 4 * 13 + 2, kPartsRow);  // 8 parts
    EXPECT_EQ(LoadShared(record.partCount), 8);
    EXPECT_EQ(record.pattern(0).steps[0], 16) << "the patterns wait for the mouse-up";
    editor.log.clear();
    editor.Release(kPanel, 4 * 13 + 2, kPartsRow);

    for (int p = 0; p < kPatternCount; ++p) {
        const Pattern& pattern = record.pattern(p);
        for (int s = 0; s < 16; ++s) {
            if (p == 6 && s >= 13) continue;
            // Part numbers above 8 become 8 and the others stay: step 0 goes from 16 to 8, while
            // step 10 keeps 6.
            EXPECT_EQ(pattern.steps[s], std::min(16 - s, 8)) << "pattern " << p << " step " << s;
        }
        for (int s = 16; s < kStepCount; ++s) EXPECT_EQ(pattern.steps[s], 16 - s % 16) << "beyond 2n, untouched";
        if (p != 6) {
            // The note at step 15 has 16 - 15 = 1 step left, so its length of 5 is cut to 1.
            EXPECT_EQ(pattern.lengths[15], 1.0f) << "the last note reaches step 16";
            EXPECT_EQ(pattern.lengths[14], 5.0f) << "only the last note is cut";
        }
    }
    // From step 12 the same rule leaves 16 - 12 = 4 steps, cut from 10.
    EXPECT_EQ(gapped.lengths[12], 4.0f);
    EXPECT_EQ(instance.instrument().displayTexts().grooveName, "Wavegroove");  // groove 0 derived again
    EXPECT_TRUE(editor.Logged("paint parts"));                                 // RepaintAll
}

TEST_F(ControlPanelTest, ABarCountEndsWithTheGrooveAgainAndARepaint) {
    // A name that the groove would not produce is put in first, so finding "Wavegroove" afterwards
    // proves it was derived again at mouse-up.
    instance.instrument().displayTexts().grooveName = "none yet";
    PanelEditor editor(instance);
    // x 40 falls in cell 40 / 13 = 3, which stands for 4 bars.
    editor.Press(kPanel, 40, kBarsRow);
    editor.log.clear();
    editor.Release(kPanel, 40, kBarsRow);
    EXPECT_EQ(LoadShared(record.bars), 4);
    EXPECT_EQ(instance.instrument().displayTexts().grooveName, "Wavegroove");
    EXPECT_TRUE(editor.Logged("paint parts"));
}

// Different seeds give patterns that differ from each other, with empty steps among the parts, and
// pitches of both signs. A paste that missed one of the four arrays would therefore be noticed.
void SetPattern(Pattern& pattern, int seed) {
    for (int s = 0; s < kStepCount; ++s) {
        pattern.steps[s] = static_cast<uint8_t>((s * seed) % 17);
        pattern.lengths[s] = 0.5f * static_cast<float>(s % 5 + seed);
        pattern.pitches[s] = s % 3 == 0 ? -1.5f : 1.0f + 0.01f * static_cast<float>(s);
        pattern.volumes[s] = 0.03f * static_cast<float>(s);
    }
}

// The scratch amount is left out on purpose, because a paste must not carry it over. Floats are
// compared exactly, as copied values have no rounding to allow for.
bool SameSteps(const Pattern& a, const Pattern& b) {
    return std::equal(std::begin(a.steps), std::end(a.steps), std::begin(b.steps)) &&
           std::equal(std::begin(a.lengths), std::end(a.lengths), std::begin(b.lengths)) &&
           std::equal(std::begin(a.pitches), std::end(a.pitches), std::begin(b.pitches)) &&
           std::equal(std::begin(a.volumes), std::end(a.volumes), std::begin(b.volumes));
}

TEST_F(ControlPanelTest, CopyInOneKeyAndPasteInAnotherLeavesTheScratchAmount) {
    SetPattern(record.pattern(3), 3);
    // The two scratch amounts differ, so the last check can tell an untouched target from a copied
    // one.
    record.pattern(3).scratch = 0.25f;
    record.pattern(5).scratch = 0.75f;
    PanelEditor editor(instance);
    // curPattern chooses the source when copy is pressed and the target when paste is pressed, so
    // changing it between the two clicks moves the pattern.
    editor.state().curPattern = 3;
    editor.Press(kPanel, 120, kIntervalRow);
    EXPECT_EQ(editor.Pixel(kPanel, 114, 3), kAqua) << "the press frame";
    editor.Release(kPanel, 120, kIntervalRow);
    EXPECT_EQ(editor.Pixel(kPanel, 114, 3), kColBright);

    editor.state().curPattern = 5;
    editor.log.clear();
    editor.Press(kPanel, 160, kIntervalRow);
    EXPECT_EQ(editor.Pixel(kPanel, 149, 3), kAqua);
    // The redraw is already logged before the release, so the paste acts on the press; the release
    // just gives the button its bright frame back.
    EXPECT_EQ(editor.log, std::vector<std::string>{"RedrawSteps"});
    editor.Release(kPanel, 160, kIntervalRow);
    EXPECT_EQ(editor.Pixel(kPanel, 149, 3), kColBright);
    EXPECT_TRUE(SameSteps(record.pattern(5), record.pattern(3)));
    EXPECT_EQ(record.pattern(5).scratch, 0.75f);
}

TEST_F(ControlPanelTest, PastingBeforeAnyCopyWritesAnAllZeroPattern) {
    SetPattern(record.pattern(0), 2);
    PanelEditor editor(instance);
    editor.Click(kPanel, 170, kIntervalRow);
    // Before a copy the clipboard is all zeros, so pitches, lengths and volumes become 0 too, and
    // not the 1.0 that a pattern reset gives.
    Pattern zero{};
    EXPECT_TRUE(SameSteps(record.pattern(0), zero));
}

TEST_F(ControlPanelTest, PastingInMarksModeLeavesTheMarksFace) {
    SetPattern(record.pattern(1), 4);
    PanelEditor editor(instance);
    editor.state().curPattern = 1;
    editor.Click(kPanel, 120, kIntervalRow);
    editor.state().curPattern = 2;
    // The mode changes after the copy and before the paste. The data must still arrive, but the
    // steps are not redrawn, as that would paint over the marks face.
    editor.state().editMode = kMarksMode;
    editor.log.clear();
    editor.Click(kPanel, 160, kIntervalRow);
    EXPECT_TRUE(SameSteps(record.pattern(2), record.pattern(1)));
    EXPECT_TRUE(editor.log.empty());
}

TEST_F(ControlPanelTest, OnlyTheLeftButtonActsButEveryPressStopsThePreview) {
    PanelEditor editor(instance);
    Voice& preview = instance.instrument().engine().voice(kPreviewVoice);
    // The voice and the preview part are set by hand as if a part were sounding, and stopping has
    // to clear both: the voice goes idle and the part returns to kNoPart.
    preview.state = kPlaying;
    editor.state().previewPart = 3;
    editor.Press(kPanel, 0, kPartsRow, MouseButton::kRight);
    EXPECT_EQ(preview.state.load(), kIdle);
    EXPECT_EQ(editor.state().previewPart, kNoPart);
    EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
    EXPECT_EQ(LoadShared(record.partCount), 16);
    editor.Release(kPanel, 0, kPartsRow, MouseButton::kRight);

    editor.Press(kPanel, 0, kPartsRow);
    // The drag belongs to the left button, so letting go of the right one must leave it running
    // until the left is released.
    editor.Release(kPanel, 0, kPartsRow, MouseButton::kRight);
    EXPECT_EQ(editor.state().dragKind, DragKind::kPartCount) << "another button's release ends nothing";
    // This event goes straight to the form, which expects form coordinates, so the panel's place
    // is added to the row's height.
    editor.form->MouseUp({MouseButton::kLeft, 0, PlaceOf(kPanel).left, PlaceOf(kPanel).top + kPartsRow});
    EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
}

}  // namespace
}  // namespace zendrik::testing
