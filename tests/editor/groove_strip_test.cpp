// SPDX-License-Identifier: GPL-3.0-or-later
// The groove strip through the form: choosing a groove by dragging the label
// open, FROM FILE through the scripted dialog, the strength bar, and the
// step area redrawn after either outside Marks mode.
#include "browser_fixture.h"
#include "editor/file_dialog_note.h"

namespace zendrik::testing {
namespace {

// The strip's corner in form coordinates; the tests add strip coordinates to it.
const Point kStrip{layout::kGrooves.left, layout::kGrooves.top};
constexpr int kRowHeight = 9;

// The parts view's place, counting what the groove strip asks of it.
class StepsRecorder : public Panel, public PartsViewCalls {
public:
    StepsRecorder() : Panel(PlaceOf(PanelId::kParts)) {}
    void RedrawSteps() override { ++redraws; }
    // The other calls of the interface have to exist for the class to be complete, but they are
    // not counted.
    void DrawLengths() override {}
    void DrawPitch(int) override {}
    void DrawWaveStrip() override {}
    void DrawMarksPanel() override {}
    int redraws = 0;
};

class GrooveStripTest : public BrowserTest {
protected:
    // The base set-up runs first, and then the one preset groove these tests can load is written:
    // 64 signed bytes, with 60 on every odd step and 0 on the even ones. The other preset grooves
    // are not written here, which the test of a missing one relies on.
    void SetUp() override {
        BrowserTest::SetUp();
        for (int i = 0; i < 64; ++i) shuffle[i] = static_cast<int8_t>(i % 2 == 1 ? 60 : 0);
        WriteBytes(presets + "/presetGrooves/shuffleb16.gro", shuffle, sizeof shuffle);
    }
    // Only the parts view is replaced, and the strip under test stays the real one. The form owns
    // the recorder, while the raw pointer lets the tests read its count.
    std::unique_ptr<Panel> MakePanel(PanelContext& context, PanelId id) override {
        if (id != PanelId::kParts) return MakeStandardPanel(context, id);
        auto made = std::make_unique<StepsRecorder>();
        parts = made.get();
        return made;
    }

    // Press on the label at y 3 and release `down` pixels lower.
    void DragLabel(int down) {
        const Point at{kStrip.x + 20, kStrip.y + 3};
        Press(at);
        form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, at.x, at.y + down});
        Release({at.x, at.y + down});
    }
    // Press on the strip at x, drag to `to`, release there (strip coordinates).
    void DragStrength(int x, int to) {
        Press({kStrip.x + x, kStrip.y + 3});
        form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kStrip.x + to, kStrip.y + 3});
        Release({kStrip.x + to, kStrip.y + 3});
    }
    int grooveIndex() { return LoadShared(record().grooveIndex); }
    float amount() { return LoadShared(record().grooveAmount); }
    DisplayTexts& texts() { return instance->instrument().displayTexts(); }

    // Whether the label box shows row `row` of the groove names.
    bool ShowsRow(int row) {
        // The names lie below one another in one image, a row every 9 pixels. Row 2 thus starts at
        // y 18, and 8 pixel rows of it are compared with the box on the form.
        const Image& names = form().artwork().list(List::kGrooves).strip();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 35; ++x) {
                if (Pixel({kStrip.x + x, kStrip.y + y}) != (names.at(x, row * kRowHeight + y) & 0xFFFFFF)) return false;
            }
        }
        return true;
    }

    int8_t shuffle[64];
    StepsRecorder* parts = nullptr;
};

struct ChoiceCase {
    int down;  // pixels between press and release
    int grooveIndex;
};

class GrooveChoice : public GrooveStripTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(GrooveChoice, TheNearestRowAtTheReleaseIsChosen) {
    // Scripted before the drag, since the dialog is asked during the release. Cancelling leaves
    // groove 0 in use, so the last row also gives index 0.
    sandbox.Answer({"CANCEL"});
    DragLabel(GetParam().down);
    EXPECT_EQ(grooveIndex(), GetParam().grooveIndex);
    // The filter text appears in the recorded calls only if the dialog was opened, which tells
    // FROM FILE apart from a drag that really ended on row 0.
    EXPECT_EQ(sandbox.Calls().find("Groovefile (*.gro)") != std::string::npos, GetParam().down >= 86);
}

// The distance is divided by 9 and rounded: 4 stays on row 0, 5 reaches row 1, 85 gives 9.4 and so
// row 9, and 86 gives 9.6 and so row 10, FROM FILE. Beyond the ends it is held to the first or
// last row, as -20 and 300 show.
INSTANTIATE_TEST_SUITE_P(Rows, GrooveChoice,
                         ::testing::Values(ChoiceCase{0, 0}, ChoiceCase{4, 0}, ChoiceCase{5, 1}, ChoiceCase{-20, 0},
                                           ChoiceCase{85, 9}, ChoiceCase{86, 0}, ChoiceCase{300, 0}));

TEST_F(GrooveStripTest, APressAndReleaseOnTheGrooveInUseAppliesNothingButRefreshesTheInfoLine) {
    ASSERT_EQ(grooveIndex(), 0);
    // A name that loading would overwrite, so finding it again proves that no groove was applied.
    // The changed program name in turn proves that the info line was composed anew.
    texts().grooveName = "kept";
    CopyText(record().name, "Renamed");
    // The sample rate is asked once per timing computation, so an unchanged count means the loop
    // timing was not computed.
    const int timings = FakeHost::sampleRateQuestions;
    DragLabel(0);
    EXPECT_EQ(texts().grooveName, "kept");
    EXPECT_EQ(FakeHost::sampleRateQuestions, timings);
    EXPECT_NE(form().infoLine().find("NAME : Renamed"), std::string::npos);
    EXPECT_TRUE(ShowsRow(0));
    EXPECT_EQ(parts->redraws, 1);
    EXPECT_EQ(form().state.dragKind, DragKind::kNone);
    EXPECT_EQ(form().state.dragAnchor, -1);
}

TEST_F(GrooveStripTest, ShuffleIsReadFromItsFileOnceAndTheStripShowsIt) {
    Press({kStrip.x + 20, kStrip.y + 3});
    EXPECT_TRUE(ShowsRow(0));
    form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kStrip.x + 20, kStrip.y + 3 + 18});
    EXPECT_TRUE(ShowsRow(2));  // the list moves up a row every 9 pixels
    // Dragged back before the release: the row at the end counts, 5 / 9 rounding to 1, not the row
    // 2 passed on the way.
    form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kStrip.x + 20, kStrip.y + 3 + 5});
    Release({kStrip.x + 20, kStrip.y + 3 + 5});
    EXPECT_EQ(grooveIndex(), 1);
    EXPECT_EQ(std::memcmp(record().grooveOffsets, shuffle, sizeof shuffle), 0);
    EXPECT_EQ(texts().grooveName, "from Preset");
    EXPECT_NE(form().infoLine().find("GROOVE : from Preset"), std::string::npos);
    EXPECT_TRUE(ShowsRow(1));

    // Chosen again, the groove in use is not read again: its file may have gone meanwhile.
    fs::remove(presets + "/presetGrooves/shuffleb16.gro");
    // Rows are counted from the top of the list and not from the groove in use, so 9 pixels mean
    // row 1 again. Had the file been read, the name would now report a load error.
    DragLabel(9);
    EXPECT_EQ(texts().grooveName, "from Preset");
    EXPECT_EQ(std::memcmp(record().grooveOffsets, shuffle, sizeof shuffle), 0);
    EXPECT_EQ(sandbox.DialogCount(), 0);
    // Both releases redraw the steps, although the second one loaded nothing.
    EXPECT_EQ(parts->redraws, 2);
}

TEST_F(GrooveStripTest, AMissingPresetGrooveIsReportedAndPlaysWithoutGroove) {
    DragLabel(85);
    // The index and the label stay on the chosen row even though its file could not be read; only
    // the name in the info line tells of the failure.
    EXPECT_EQ(grooveIndex(), 9);
    EXPECT_EQ(texts().grooveName, "loaderror, set to 0");
    EXPECT_NE(sandbox.Calls().find("human4b16.gro"), std::string::npos);
    EXPECT_TRUE(ShowsRow(9));
}

TEST_F(GrooveStripTest, FromFileLoadsTheChosenGrooveAndACancelKeepsTheOneInUse) {
    DragLabel(5);
    ASSERT_EQ(grooveIndex(), 1);
    sandbox.Answer({"CANCEL"});
    DragLabel(86);
    EXPECT_EQ(grooveIndex(), 1);
    EXPECT_TRUE(ShowsRow(1));

    int8_t bytes[64] = {};
    // The two extremes of a signed byte. Loading limits offsets to the range from -120 to 120, so
    // both come back changed.
    bytes[3] = 127;
    bytes[4] = -128;
    const std::string file = sandbox.File("feel.gro");
    WriteBytes(file, bytes, sizeof bytes);
    sandbox.Answer({file});
    DragLabel(86);
    // Index 10 is the row of FROM FILE itself. It is set only once a file has been loaded, which
    // is why the cancel above left 1.
    EXPECT_EQ(grooveIndex(), 10);
    EXPECT_EQ(record().grooveOffsets[3], 120);
    EXPECT_EQ(record().grooveOffsets[4], -120);
    EXPECT_NE(form().infoLine().find("GROOVE : From File feel.gro"), std::string::npos);
    EXPECT_TRUE(ShowsRow(10));
    EXPECT_NE(sandbox.Calls().find("--filename=" + presets + "/userGrooves/"), std::string::npos) << sandbox.Calls();
}

TEST_F(GrooveStripTest, FromFileWithoutADialogProgramSaysWhatChoosingFilesNeeds) {
    sandbox.WithoutDialogs();
    DragLabel(86);
    EXPECT_EQ(grooveIndex(), 0);
    EXPECT_EQ(form().infoLine(), kNoFileDialogNote);
}

// The strength is (x - 98) / 78, held between 0 and 1: x 98 gives 0, 176 gives 1, and 137 gives 39
// / 78, one half. The move to x 400, y 30 shows that the drag goes on outside the bar. The amount
// changes with each move, but the loop timing is computed and the steps are redrawn once, at the
// release.
TEST_F(GrooveStripTest, TheStrengthFollowsTheDragAndTheTimingFollowsAtTheRelease) {
    const int timings = FakeHost::sampleRateQuestions;
    Press({kStrip.x + 98, kStrip.y + 3});
    EXPECT_EQ(amount(), 0.0f);
    form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kStrip.x + 176, kStrip.y + 3});
    EXPECT_EQ(amount(), 1.0f);
    form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kStrip.x + 400, kStrip.y + 30});
    EXPECT_EQ(amount(), 1.0f);
    form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kStrip.x + 137, kStrip.y + 3});
    EXPECT_EQ(amount(), static_cast<float>(39 * (1.0 / 78)));
    EXPECT_EQ(FakeHost::sampleRateQuestions, timings);  // not during the drag
    EXPECT_EQ(parts->redraws, 0);
    Release({kStrip.x + 137, kStrip.y + 3});
    EXPECT_EQ(FakeHost::sampleRateQuestions, timings + 1);
    EXPECT_EQ(parts->redraws, 1);
    EXPECT_EQ(form().state.dragKind, DragKind::kNone);

    // The bar: bright from x 98 up to 98 + 39, dim on to 175, rows 2 to 4.
    for (int x = 98; x < 176; ++x) {
        for (int y = 2; y < 5; ++y) EXPECT_EQ(Pixel({kStrip.x + x, kStrip.y + y}), x < 137 ? kColBright : kColDim) << x;
    }
    // Both points lie right of the label and left of the bar, so the drag counts as one of the
    // strength and is held at 0.
    DragStrength(60, 90);
    EXPECT_EQ(amount(), 0.0f);
    EXPECT_EQ(Pixel({kStrip.x + 98, kStrip.y + 3}), kColDim);
}

// The groove itself is still applied in this mode, as the index shows; just the redraw is left
// out.
TEST_F(GrooveStripTest, InMarksModeTheStepAreaIsNotRedrawn) {
    form().state.editMode = kMarksMode;
    DragLabel(5);
    DragStrength(150, 160);
    EXPECT_EQ(parts->redraws, 0);
    EXPECT_EQ(grooveIndex(), 1);
}

TEST_F(GrooveStripTest, AReleaseWithoutAPressOnTheStripDoesNothing) {
    const int timings = FakeHost::sampleRateQuestions;
    form().MouseUp({platform::MouseButton::kLeft, 0, kStrip.x + 20, kStrip.y + 3});
    EXPECT_EQ(FakeHost::sampleRateQuestions, timings);
    EXPECT_EQ(parts->redraws, 0);
    // A release that ends a drag sets the anchor to -1, as seen above, so the 0 here shows that
    // the strip did not act on this one.
    EXPECT_EQ(form().state.dragAnchor, 0);
}

}  // namespace
}  // namespace zendrik::testing
