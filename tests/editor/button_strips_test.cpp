// SPDX-License-Identifier: GPL-3.0-or-later
// The edit-mode strip and the pattern button strip through the form.
#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace zendrik::testing {
namespace {

using platform::MouseButton;

// Presses, clicks and pixel checks take one of these panels and a point measured from that panel's
// own top-left corner, so the heights in the tests below don't depend on where the form places the
// strips.
constexpr PanelId kModes = PanelId::kLeftButtons;
constexpr PanelId kButtons = PanelId::kDownButtons;

// record refers into instance, and members are built in declaration order, so instance has to stay
// first. The tests make their own PanelEditor as a local, which is therefore gone before the
// instance is.
class ButtonStripTest : public ::testing::Test {
protected:
    Instance instance;
    EffectProgram& record = instance.record();
};

// A press at height y with mode from active must leave mode to. anchorReset is separate from the
// mode change because a press can clear the drag state while the mode stays as it was.
struct ModeCase {
    int y;
    uint8_t from;
    uint8_t to;
    bool anchorReset;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing case.
// The modes are widened to int because a uint8_t would be written as a character.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << "y " << c.y << " from " << int{c.from} << " to " << int{c.to};
}

class EditModeTest : public ButtonStripTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EditModeTest, EachRowSetsItsMode) {
    const ModeCase& c = GetParam();
    PanelEditor editor(instance);
    editor.state().editMode = c.from;
    // The anchor and drag kind start at values that a reset would not leave, so a press that
    // clears them can be told from one that ignores them.
    editor.state().dragAnchor = 7;
    editor.state().dragKind = DragKind::kStepPart;
    editor.Press(kModes, 20, c.y, MouseButton::kRight);  // any button
    EXPECT_EQ(editor.state().editMode, c.to);
    EXPECT_EQ(editor.state().dragAnchor, c.anchorReset ? -1 : 7);
    EXPECT_EQ(editor.state().dragKind, c.anchorReset ? DragKind::kNone : DragKind::kStepPart);
}

// The rows are 29 pixels high, and the cases sit on their edges: 28 / 29 is row 0 and 29 / 29 is
// row 1, while 115 is still row 3 and 116 opens row 4. Row 3 leaves everything alone, but the
// pixels from 145 down still clear the drag state without choosing a mode.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditModeTest,
    ::testing::Values(ModeCase{0, kMarksMode, kPartsMode, true}, ModeCase{28, kMarksMode, kPartsMode, true},
                      ModeCase{29, kPartsMode, kVolumeMode, true}, ModeCase{70, kPartsMode, kPitchMode, true},
                      ModeCase{87, kPitchMode, kPitchMode, false},  // row 3: no button
                      ModeCase{115, kVolumeMode, kVolumeMode, false}, ModeCase{116, kPartsMode, kMarksMode, true},
                      ModeCase{145, kPitchMode, kPitchMode, true},  // the inactive pixels
                      ModeCase{147, kPresetListMode, kPresetListMode, true}));

// The lamp positions are not the row tops, and the image number is not the row number: a press in
// row 4 lights image 3 at y 127. Leaving a mode must also put the background back under its old
// lamp.
TEST_F(ButtonStripTest, AModeChangeLightsItsButtonAndRedrawsTheFace) {
    PanelEditor editor(instance);
    EXPECT_TRUE(editor.Shows(kModes, List::kLeftButtons, 0, {0, 0}));
    editor.Press(kModes, 10, 40);
    EXPECT_TRUE(editor.Shows(kModes, List::kLeftButtons, 1, {0, 36}));
    EXPECT_TRUE(editor.ShowsBackground(kModes, {0, 0, 41, 17})) << "the Parts button is dark again";
    EXPECT_EQ(editor.log, std::vector<std::string>{"RedrawSteps"});

    // The log gathers entries over the editor's life, so it is emptied to compare just what the
    // next press draws.
    editor.log.clear();
    editor.Press(kModes, 10, 130);
    EXPECT_TRUE(editor.Shows(kModes, List::kLeftButtons, 3, {0, 127}));
    EXPECT_EQ(editor.log, std::vector<std::string>{"DrawMarksPanel"});
    editor.Press(kModes, 10, 75);
    EXPECT_TRUE(editor.Shows(kModes, List::kLeftButtons, 2, {0, 72}));
}

TEST_F(ButtonStripTest, AModeChangeClosesThePresetList) {
    PanelEditor editor(instance);
    editor.form->SetPanelVisible(PanelId::kPresetList, true);
    // Setting the state by hand does not open the list, and showing the panel does not set the
    // mode, so the test sets up both before the press that must undo both.
    editor.state().editMode = kPresetListMode;
    editor.Press(kModes, 10, 5);
    EXPECT_FALSE(editor.form->PanelVisible(PanelId::kPresetList));
    EXPECT_EQ(editor.state().editMode, kPartsMode);
}

TEST_F(ButtonStripTest, MarksPressedTwiceRecomputesTheZoomColumnsWithoutARepaint) {
    zhost::testing::TempFolder folder;
    WriteLoop(folder.File("loop.wav"), 20000);
    instance.LoadLoop(folder.File("loop.wav"));
    PanelEditor editor(instance);
    editor.Press(kModes, 10, 130);
    const ZoomColumns computed = editor.state().zoomColumns;
    // Without a peak in the first column the comparison below could pass on zeros alone, so the
    // test stops here if the loop gave none.
    ASSERT_NE(computed[0].highest, 0);
    // Wiping the columns shows that the second press computes them again, since the mode itself
    // does not change.
    editor.state().zoomColumns = {};
    editor.log.clear();
    editor.Press(kModes, 10, 130);
    EXPECT_EQ(editor.state().zoomColumns[0].highest, computed[0].highest);
    EXPECT_EQ(editor.state().zoomColumns[469].lowest, computed[469].lowest);
    EXPECT_TRUE(editor.log.empty());
}

// The lamp is image 4 of the left strip's list, although it is drawn in the pattern button strip.
// Presses at y 5 and y 19 both hit the switch, whichever mouse button is used.
TEST_F(ButtonStripTest, TheEveryIntervalSwitchFlipsAndShowsItsLamp) {
    PanelEditor editor(instance);
    editor.Click(kButtons, 10, 5, MouseButton::kMiddle);
    EXPECT_EQ(editor.state().everyInterval, 1);
    EXPECT_TRUE(editor.Shows(kButtons, List::kLeftButtons, 4, {0, 0}));
    editor.Click(kButtons, 10, 19);
    EXPECT_EQ(editor.state().everyInterval, 0);
    EXPECT_TRUE(editor.ShowsBackground(kButtons, {0, 0, 41, 17}));
    editor.Click(kButtons, 10, 81);  // the inactive bottom pixels
    EXPECT_EQ(editor.state().everyInterval, 0);
    EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
}

TEST_F(ButtonStripTest, AButtonShowsPressedWhileHeld) {
    const struct {
        int y;
        Point at;
    } buttons[] = {{25, {8, 22}}, {45, {24, 44}}, {70, {51, 66}}};
    PanelEditor editor(instance);
    editor.Click(kButtons, 10, 5);  // the switch's lamp stays through a press
    for (int i = 0; i < 3; ++i) {
        editor.Press(kButtons, 60, buttons[i].y);
        // The three buttons' drag kinds follow one another from 16 in order from top to bottom, so
        // a change to the DragKind numbering has to keep them together.
        EXPECT_EQ(editor.state().dragKind, static_cast<DragKind>(16 + i));
        EXPECT_TRUE(editor.Shows(kButtons, List::kDownButtons, i, buttons[i].at)) << i;
        editor.Release(kButtons, 60, buttons[i].y);
        EXPECT_EQ(editor.state().dragKind, DragKind::kNone);
        EXPECT_TRUE(editor.ShowsBackground(kButtons, RectAt(buttons[i].at.x, buttons[i].at.y, 62, 15))) << i;
        EXPECT_TRUE(editor.Shows(kButtons, List::kLeftButtons, 4, {0, 0}));
    }
}

TEST_F(ButtonStripTest, ResetWithEightPartsFillsEveryEvenStepWithParts1To16) {
    zhost::testing::TempFolder folder;
    WriteLoop(folder.File("loop.wav"), 44100);
    instance.LoadLoop(folder.File("loop.wav"));
    record.partCount = 8;
    PanelEditor editor(instance);
    editor.state().curPattern = 4;
    Pattern& pattern = record.pattern(4);
    // All steps start with values the reset must not leave, so each check below proves that the
    // step was written.
    for (int s = 0; s < kStepCount; ++s) {
        pattern.steps[s] = 3;
        pattern.pitches[s] = -2.0f;
        pattern.volumes[s] = 0.1f;
    }
    pattern.scratch = 0.5f;
    editor.Click(kButtons, 20, 25);
    const LoopTiming timing = instance.instrument().engine().CurrentTiming();
    for (int s = 0; s < kStepCount; ++s) {
        // Even step s gets part s / 2 + 1: step 0 plays part 1 and step 30 plays part 16. The
        // numbers run past the 8 parts in use because the reset fills all 32 steps.
        EXPECT_EQ(pattern.steps[s], s % 2 == 0 ? s / 2 + 1 : 0) << s;
        EXPECT_EQ(pattern.pitches[s], 1.0f);
        EXPECT_EQ(pattern.volumes[s], 1.0f);
    }
    // A note's natural length, cut at the next note two steps on; an empty step gets 1.
    const int part1 = record.markers[1] - record.markers[0];
    // The part's length in samples is divided by the width of the first grid step, which gives
    // steps. Dividing as double and narrowing once matters because the next check compares floats
    // exactly.
    const float natural = static_cast<float>(part1 / static_cast<double>(timing.stepGrid[1] - timing.stepGrid[0]));
    EXPECT_EQ(pattern.lengths[0], std::min(natural, 2.0f));
    // Beyond step 2n as well: the room there runs to the next note among all 32 steps.
    for (int s = 0; s < kStepCount; s += 2) {
        EXPECT_EQ(pattern.lengths[s], std::min(editor.form->NaturalLength(4, s), 2.0f)) << s;
        EXPECT_GT(pattern.lengths[s], 0.0f) << s;
    }
    EXPECT_EQ(pattern.lengths[1], 1.0f);
    EXPECT_EQ(pattern.scratch, 0.0f);
    EXPECT_TRUE(editor.Logged("RedrawSteps"));
}

TEST_F(ButtonStripTest, ResetInMarksModeSpreadsTheMarkersAndLeavesThePattern) {
    record.partCount = 4;
    PanelEditor editor(instance);
    // The uneven markers and the end at 200 must all give way to an even spread 80 apart.
    for (int i = 1; i < 4; ++i) record.markers[i] = 7 * i;
    record.markers[4] = 200;
    // In the other modes a reset empties odd steps, so a 9 that survives in step 1 shows the
    // pattern was not touched.
    record.pattern(0).steps[1] = 9;
    instance.instrument().displayTexts().marksName = "Changed (unsaved)";
    editor.state().editMode = kMarksMode;
    editor.log.clear();
    editor.Click(kButtons, 20, 25);
    const int32_t expected[] = {0, 80, 160, 240, 320};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(record.markers[i], expected[i]);
    EXPECT_EQ(instance.instrument().displayTexts().marksName, "default");
    EXPECT_EQ(instance.instrument().displayTexts().grooveName, "Wavegroove");
    EXPECT_EQ(record.pattern(0).steps[1], 9);
    EXPECT_EQ(editor.log, std::vector<std::string>{"paint parts"});
}

TEST_F(ButtonStripTest, PitchResetInMarksModeSetsThePitchesWithoutRedrawing) {
    for (const uint8_t mode : {kPitchMode, kMarksMode}) {
        PanelEditor editor(instance);
        editor.state().curPattern = 2;
        // Both passes share one instance, so the pitches are spoiled again; otherwise the second
        // pass would find the 1.0 left by the first.
        for (float& pitch : record.pattern(2).pitches) pitch = -3.0f;
        editor.state().editMode = mode;
        editor.log.clear();
        editor.Click(kButtons, 30, 45);
        for (const float pitch : record.pattern(2).pitches) EXPECT_EQ(pitch, 1.0f);
        EXPECT_EQ(editor.log,
                  mode == kMarksMode ? std::vector<std::string>{} : std::vector<std::string>{"RedrawSteps"});
    }
}

TEST_F(ButtonStripTest, LengthResetGivesEveryStepItsAutomaticLength) {
    record.partCount = 16;
    PanelEditor editor(instance);
    Pattern& pattern = record.pattern(0);
    for (int s = 0; s < kStepCount; ++s) {
        // Notes on every fourth step leave each a room of 4 steps, the last one at step 28
        // reaching the end at 32. Their natural length is cut to that room, and empty steps get 1.
        pattern.steps[s] = s % 4 == 0 ? 2 : 0;
        pattern.pitches[s] = 0.5f;
        pattern.lengths[s] = 9.0f;
    }
    editor.Click(kButtons, 60, 70);
    for (int s = 0; s < kStepCount; ++s) {
        EXPECT_EQ(pattern.lengths[s], s % 4 == 0 ? std::min(editor.form->NaturalLength(0, s), 4.0f) : 1.0f) << s;
    }
    EXPECT_EQ(editor.log.front(), "DrawLengths");
}

}  // namespace
}  // namespace zendrik::testing
