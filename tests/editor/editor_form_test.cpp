// SPDX-License-Identifier: GPL-3.0-or-later
// The form without a window system: creation, the refresh path, the info
// line, mouse capture, drawing only what changed, and dropped files.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/face/artwork.h"
#include "editor/face/form_layout.h"
#include "engine/shared_field.h"
#include "form_fixture.h"

namespace zendrik::testing {
namespace {

using platform::MouseButton;
using platform::MouseEvent;

class EditorFormTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests share no record or
    // voices. Editors are locals of the test bodies and are therefore destroyed before the
    // instance whose instrument they use.
    Instance instance;
    zhost::testing::TempFolder folder;
};

// The old markers span 300 - 10 = 290 samples. Creating the form is enough to replace them: they
// become multiples of 80, so the end marker moves to 4 * 80 = 320, past the old one, and the name
// of the marks changes with them.
TEST_F(EditorFormTest, AShortLoopSpanGetsEvenDefaultMarkers) {
    EffectProgram& r = instance.record();
    r.partCount = 4;
    r.markers[0] = 10;
    r.markers[4] = 300;
    instance.instrument().displayTexts().marksName = "from File";
    Editor editor(instance);
    EXPECT_EQ(r.markers[0], 0);
    EXPECT_EQ(r.markers[1], 80);
    EXPECT_EQ(r.markers[2], 160);
    EXPECT_EQ(r.markers[3], 240);
    EXPECT_EQ(r.markers[4], 320);
    EXPECT_EQ(instance.instrument().displayTexts().marksName, "default");
}

TEST_F(EditorFormTest, ALongLoopSpanKeepsItsMarkers) {
    WriteLoop(folder.File("long.wav"), 4000);
    instance.LoadLoop(folder.File("long.wav"));
    EffectProgram& r = instance.record();
    r.partCount = 4;
    // The spacing is uneven on purpose: markers spread evenly over the loop could not be mistaken
    // for these.
    const int32_t kept[] = {0, 500, 1700, 2100, 3999};
    for (int i = 0; i <= 4; ++i) r.markers[i] = kept[i];
    instance.instrument().displayTexts().marksName = "from File";
    Editor editor(instance);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(r.markers[i], kept[i]);
    EXPECT_EQ(instance.instrument().displayTexts().marksName, "from File");
}

TEST_F(EditorFormTest, CreationPaintsEveryVisiblePanelOnce) {
    Editor editor(instance);
    // The log names panels by the number of their PanelId, so the expected strings here and below
    // depend on the order of that enumeration.
    EXPECT_EQ(std::count_if(editor.log.begin(), editor.log.end(),
                            [](const std::string& l) { return l.starts_with("paint"); }),
              8);  // all but the hidden preset list
    EXPECT_EQ(std::find(editor.log.begin(), editor.log.end(), "paint 4"), editor.log.end());
}

TEST_F(EditorFormTest, RepaintAllPaintsItsFivePanelsInOrder) {
    Editor editor(instance);
    // Creation has already painted the panels, so the log is emptied to leave just what the call
    // under test does.
    editor.log.clear();
    editor.form->RepaintAll();
    EXPECT_EQ(editor.log, (std::vector<std::string>{"paint 8", "paint 2", "paint 1", "paint 0", "paint 5"}));
}

// One set of request bits, the edit mode it arrives in, and the exact calls the panels must see.
// An empty log means the requests reach no panel.
struct RefreshCase {
    uint32_t requests;
    uint8_t editMode;
    std::vector<std::string> log;
};

// GoogleTest finds this overload by argument lookup and uses it to describe a failing case. The
// mode is widened to int because a stream would print a uint8_t as a character.
void PrintTo(const RefreshCase& c, std::ostream* out) {
    *out << "requests " << c.requests << " in mode " << int{c.editMode};
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// rather than TestWithParam, which would bring in Test a second time.
class RefreshTest : public EditorFormTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTest, ServesTheRequestsInOrderAndClearsThem) {
    Editor editor(instance);
    editor.form->state.editMode = GetParam().editMode;
    editor.log.clear();
    // The requests go in after the form exists and the log is empty, so neither creation nor its
    // painting can be taken for the answer to them.
    StoreShared(instance.record().refreshRequests, GetParam().requests);
    editor.form->RefreshFromEngine();
    EXPECT_EQ(editor.log, GetParam().log);
    // The whole word is cleared, including a bit that led to no call, such as 4 in Marks mode.
    // Otherwise it would still be pending at the next refresh.
    EXPECT_EQ(LoadShared(instance.record().refreshRequests), 0u);
}

const std::vector<std::string> kRepaintAll{"paint 8", "paint 2", "paint 1", "paint 0", "paint 5"};

// The first list is taken by value, so the shared constant passed in is copied and stays as it was
// for the next case.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Each panel is handed just its own bit, not the whole word: with 15 = 1 + 2 + 4 + 8, panel 8 gets
// 1, panel 7 gets 2 and panel 2 gets 4. Bit 8 stands for the full repaint and is served first
// although it is the highest, so the refreshes draw over fresh panels. Bit 4 is dropped in Marks
// mode.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefreshTest,
    ::testing::Values(RefreshCase{0, kPartsMode, {}}, RefreshCase{1, kPartsMode, {"refresh 8 1"}},
                      RefreshCase{2, kPartsMode, {"refresh 7 2"}}, RefreshCase{4, kPartsMode, {"refresh 2 4"}},
                      RefreshCase{4, kMarksMode, {}}, RefreshCase{8, kPartsMode, kRepaintAll},
                      RefreshCase{1 | 2 | 8, kPartsMode, Then(kRepaintAll, {"refresh 8 1", "refresh 7 2"})},
                      RefreshCase{15, kPitchMode, Then(kRepaintAll, {"refresh 8 1", "refresh 7 2", "refresh 2 4"})}));

TEST_F(EditorFormTest, AllNotesOffRestartsTheHeldKeyAlsoInMarksMode) {
    for (const uint8_t mode : {kPartsMode, kMarksMode}) {
        // A new form for each mode on the same instance. The voice outlives the first form, so its
        // fields are set again below in every round.
        Editor editor(instance);
        editor.form->state.editMode = mode;
        editor.form->state.heldKey = 5;
        Voice& voice = instance.instrument().engine().voice(5);
        // The state, level and offset all start away from what a restart must give, so the three
        // checks cannot pass on leftover values.
        voice.state = kIdle;
        voice.level = 0.25f;
        voice.startOffset = 99;
        StoreShared(instance.record().refreshRequests, kRefreshAllNotesOff);
        editor.form->RefreshFromEngine();
        EXPECT_EQ(voice.state.load(), kStart);
        EXPECT_FLOAT_EQ(voice.level.load(), 1.0f);
        EXPECT_EQ(voice.startOffset.load(), 0);
    }
}

TEST_F(EditorFormTest, ClosingStopsTheSelectedKeysVoiceAtOnce) {
    // Held by pointer so that the form can be destroyed while the instance, and with it the voice
    // to be checked, lives on.
    auto editor = std::make_unique<Editor>(instance);
    editor->form->state.curPattern = 9;
    editor->form->state.heldKey = 9;
    Voice& voice = instance.instrument().engine().voice(9);
    voice.state = kPlaying;
    // No audio is processed between this and the check, so the destructor itself has to set the
    // voice idle and cannot leave that to the engine.
    editor.reset();
    EXPECT_EQ(voice.state.load(), kIdle);
}

TEST_F(EditorFormTest, InfoLineNamesProgramMarksGrooveAndWave) {
    Editor editor(instance);
    CopyText(instance.record().name, "Funk");
    instance.instrument().displayTexts().marksName = "from File";
    instance.instrument().displayTexts().grooveName = "SWING 1";
    CopyText(instance.record().wavePath, "/loops/a.wav");
    editor.form->ShowInfoLine();
    // The gaps are part of the format: four spaces before MARKS and WAVE, two before GROOVE. Tests
    // further down search for the four spaces together with WAVE.
    EXPECT_EQ(editor.form->infoLine(), "NAME : Funk    MARKS : from File  GROOVE : SWING 1    WAVE : /loops/a.wav");
}

TEST_F(EditorFormTest, TheInfoLineGrowsWithItsTextAndIsDrawnInAqua) {
    Editor editor(instance);
    editor.form->ShowInfoLine();
    // Kept as a copy, because the second ShowInfoLine call computes the rectangle anew.
    const Rect shortLine = editor.form->infoLineRect();
    CopyText(instance.record().wavePath, "/a/rather/long/folder/name/with/many/loops/in/it/groove.wav");
    editor.form->ShowInfoLine();
    const Rect longLine = editor.form->infoLineRect();
    EXPECT_EQ(longLine.left, 8);
    EXPECT_EQ(longLine.top, 399);
    EXPECT_GE(shortLine.width(), layout::kInfoLineMinWidth);
    EXPECT_GT(longLine.width(), shortLine.width());
    const platform::PixelBuffer buffer = editor.form->backBuffer();
    // Glyph pixels blend aqua into the dark strip: bright green and blue, no red.
    int inked = 0;
    for (int y = longLine.top; y < longLine.bottom; ++y) {
        for (int x = longLine.left; x < longLine.right; ++x) {
            // A row of the buffer is width pixels long, without padding. Each pixel holds blue in
            // the low byte, green in the next and red above them.
            const uint32_t p = buffer.pixels[y * buffer.width + x];
            // Full aqua has green and blue at 255; the bound of 160 also admits the stronger of
            // the blended edge pixels. The last shift has no mask, so the byte above red must be
            // zero too. The comparison adds 0 or 1.
            inked += (p & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p >> 16) == 0;
        }
    }
    EXPECT_GT(inked, 100);
}

TEST_F(EditorFormTest, TakeHostTempoTakesTheHostsTempoWhenItGivesOne) {
    Editor editor(instance);
    FakeHost::tempo = 133.5;
    editor.form->TakeHostTempo();
    EXPECT_FLOAT_EQ(instance.record().tempo, 133.5f);
    // Without a tempo the fake host answers the time request with 0, and the record must keep the
    // last value. The tempo is static, so resetting it also keeps it from reaching later tests.
    FakeHost::tempo.reset();
    editor.form->TakeHostTempo();
    EXPECT_FLOAT_EQ(instance.record().tempo, 133.5f);
}

TEST_F(EditorFormTest, StopPreviewSilencesThePreviewVoiceAndForgetsThePart) {
    Editor editor(instance);
    editor.form->StartPreview(1);
    // Any value but 255 will do: it shows that StopPreview itself writes the 255 that means no
    // part.
    editor.form->state.previewPart = 3;
    editor.form->StopPreview();
    EXPECT_EQ(instance.instrument().engine().voice(kPreviewVoice).state.load(), kIdle);
    EXPECT_EQ(editor.form->state.previewPart, 255);
}

// Panels get coordinates relative to their own corner, and a captured panel gets them unclamped,
// hence -30,200. While the button is held the move over the chooser still goes to panel 8, as
// 244,44, measured from the controls' corner. After the release the same point reaches panel 7 as
// 50,50. The last number of each entry is the flags: 8 is the left button, and the press adds 1
// for shift.
TEST_F(EditorFormTest, APressCapturesTheMouseForItsPanelUntilTheRelease) {
    Editor editor(instance);
    editor.log.clear();
    const Rect c = layout::kControls;
    EditorForm& form = *editor.form;
    form.MouseDown({MouseButton::kLeft, platform::kLeftHeld | platform::kShift, c.left + 5, c.top + 6});
    form.MouseMove({MouseButton::kLeft, platform::kLeftHeld, c.left - 30, c.top + 200});  // over no panel
    form.MouseMove({MouseButton::kLeft, platform::kLeftHeld, layout::kChooser.left + 50, layout::kChooser.top + 50});
    form.MouseUp({MouseButton::kLeft, 0, c.left - 30, c.top - 40});
    form.MouseMove({MouseButton::kLeft, 0, layout::kChooser.left + 50, layout::kChooser.top + 50});
    EXPECT_EQ(editor.log, (std::vector<std::string>{"down 8 5,6 9", "move 8 -30,200 8", "move 8 244,44 8",
                                                    "up 8 -30,-40 0", "move 7 50,50 0"}));
}

TEST_F(EditorFormTest, ClicksOutsideEveryPanelReachNone) {
    Editor editor(instance);
    editor.log.clear();
    editor.form->MouseDown({MouseButton::kLeft, platform::kLeftHeld, 3, 3});
    editor.form->MouseUp({MouseButton::kLeft, 0, 3, 3});
    EXPECT_TRUE(editor.log.empty());
}

TEST_F(EditorFormTest, RepaintingAPanelShowsOnlyItsRectangle) {
    Editor editor(instance);
    // Creation has shown rectangles already; they are forgotten so that the count below covers the
    // one repaint.
    editor.window->ForgetShown();
    editor.form->RepaintPanel(PanelId::kScratch);
    editor.form->Flush();
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(editor.window->shown().size(), 1u);
    const platform::PixelRect r = editor.window->shown()[0];
    const Rect s = layout::kScratch;
    EXPECT_EQ(r.left, s.left);
    EXPECT_EQ(r.top, s.top);
    EXPECT_EQ(r.right, s.right);
    EXPECT_EQ(r.bottom, s.bottom);
}

TEST_F(EditorFormTest, TheFaceIsTheBackgroundWhereNoPanelDraws) {
    // Standard panels instead of recording ones, so the pixels come from the real drawing.
    Editor editor(instance, false);
    const platform::PixelBuffer buffer = editor.form->backBuffer();
    const Image& background = editor.form->artwork().background;
    // This goes by the table of places and not by visibility, so a listed place is skipped whether
    // or not its panel is shown.
    const auto onAPanel = [](int x, int y) {
        return std::any_of(kPanelPlaces.begin(), kPanelPlaces.end(), [&](const Rect& r) { return r.contains({x, y}); });
    };
    for (int y = 0; y < 390; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            if (onAPanel(x, y)) continue;
            // The mask drops the byte above red, which the comparison is not about. Being an
            // ASSERT it stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(buffer.pixels[y * buffer.width + x], background.at(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
    EXPECT_EQ(buffer.pixels[420 * buffer.width + 10], kBlack);  // below the bitmap, the form's colour
}

TEST_F(EditorFormTest, ThreeDroppedFilesLoadTheThird) {
    // Every file has its own length, so the wave length alone tells which of them was loaded.
    for (const auto& [name, frames] :
         {std::pair{"one.wav", 1000}, std::pair{"two.wav", 2000}, std::pair{"three.wav", 3000}}) {
        WriteLoop(folder.File(name), frames);
    }
    Editor editor(instance);
    editor.form->FilesDropped({folder.File("one.wav"), folder.File("two.wav"), folder.File("three.wav")});
    EXPECT_EQ(std::string(instance.record().wavePath), folder.File("three.wav"));
    EXPECT_EQ(instance.record().waveLength, 3000);
    // The marker at index partCount is the end of the last part, so it has to follow the length of
    // the new loop.
    EXPECT_EQ(instance.record().markers[instance.record().partCount], 3000);
    EXPECT_NE(editor.form->infoLine().find("    WAVE : " + folder.File("three.wav")), std::string::npos);
}

TEST_F(EditorFormTest, ADroppedFileLoadsWithTheMarksBesideIt) {
    WriteLoop(folder.File("marked.wav"), 8000);
    int32_t marks[kMarkerCount];
    for (int i = 0; i < kMarkerCount; ++i) marks[i] = i * 400;
    // The marks file is the wave's full name with .zdk appended, holding the markers as raw
    // int32_t values. The stream is a temporary: it closes at the end of the statement, before the
    // drop reads the file. Marker 3 is then 3 * 400 = 1200.
    std::ofstream(folder.File("marked.wav.zdk"), std::ios::binary)
        .write(reinterpret_cast<const char*>(marks), sizeof marks);
    Editor editor(instance);
    editor.form->FilesDropped({folder.File("marked.wav")});
    EXPECT_EQ(instance.record().markers[3], 1200);
    EXPECT_EQ(instance.instrument().displayTexts().marksName, "from File");
}

TEST_F(EditorFormTest, ADroppedFileThatIsNoWaveLeavesItsMessageInTheInfoLine) {
    std::ofstream(folder.File("notes.txt")) << "these are no samples";
    Editor editor(instance);
    editor.form->FilesDropped({folder.File("notes.txt")});
    const std::string& line = editor.form->infoLine();
    // The label searched for is 11 characters long: four spaces, WAVE, and a colon between two
    // spaces. What follows it is the content of the wave path field.
    const std::string wave = line.substr(line.find("    WAVE : ") + 11);
    EXPECT_EQ(wave, std::string(instance.record().wavePath));
    EXPECT_EQ(wave, "no wave: " + folder.File("notes.txt") + " (a text file)");
    // The message sits in the field that otherwise holds a path, so NamesWaveFile has to tell the
    // two apart.
    EXPECT_FALSE(NamesWaveFile(instance.record().wavePath));
}

// Paths of the record's greatest length, 524 characters, in folders below the test's own.
std::string PathOf524Characters(const std::string& folder, char fill) {
    std::string path = folder;
    std::filesystem::create_directory(path);
    // Each round adds a slash and a 200 character folder, and stops when at most 201 characters
    // are left, so no name exceeds 200. From a folder of 100 characters the path grows to 301,
    // then 502, and the last name gets 524 - 502 - 1 = 21. The difference is unsigned, so the
    // folder given must be shorter than 524.
    while (524 - path.size() > 201) {
        path += "/" + std::string(200, fill);
        // create_directory makes one level and needs its parent to exist, so the folders are
        // created on the way down.
        std::filesystem::create_directory(path);
    }
    return path + "/" + std::string(524 - path.size() - 1, fill);
}

TEST_F(EditorFormTest, ADroppedPathIsCutToWhatTheWavePathHolds) {
    const std::string loop = PathOf524Characters(folder.File("w"), 'w');
    WriteLoop(loop, 1000);
    Editor editor(instance);
    // The path without its suffix fills the field exactly, so cutting the dropped path at 524
    // characters yields the name of the file just written.
    editor.form->FilesDropped({loop + ".beyond-the-field.wav"});
    EXPECT_EQ(std::string(instance.record().wavePath), loop) << "the cut path names the loop that loads";
    EXPECT_EQ(instance.record().waveLength, 1000);

    // Naming no file, the cut path goes into the message, and the message is cut to the field.
    const std::string nothing = PathOf524Characters(folder.File("n"), 'n');
    editor.form->FilesDropped({nothing + "/and-more"});
    // The text before the path takes 12 characters, which leaves room for the first 512 of the 524
    // in the cut path.
    EXPECT_EQ(std::string(instance.record().wavePath), ("can't open: " + nothing).substr(0, 524));
}

TEST_F(EditorFormTest, ADropOfNothingChangesNothing) {
    Editor editor(instance);
    const std::string before = instance.record().wavePath;
    editor.form->FilesDropped({});
    EXPECT_EQ(std::string(instance.record().wavePath), before);
}

TEST_F(EditorFormTest, ZoomColumnsFollowTheLoadedWave) {
    Editor editor(instance);
    editor.form->ComputeZoomColumns();
    EXPECT_EQ(editor.form->state.zoomColumns[0].lowest, 0);  // nothing loaded
    EXPECT_EQ(editor.form->state.zoomColumns[0].highest, 0);
    // When the zoom covers the whole loop, 47000 samples over 470 columns put 100 in each column,
    // so nearly every column should rise above zero.
    WriteLoop(folder.File("zoom.wav"), 47000);
    editor.form->FilesDropped({folder.File("zoom.wav")});
    int levels = 0;
    for (const ZoomColumn& c : editor.form->state.zoomColumns) {
        EXPECT_LE(c.lowest, c.highest);
        EXPECT_LE(c.highest, 83);
        levels += c.highest > 0;
    }
    EXPECT_GT(levels, 400);
}

TEST_F(EditorFormTest, ZoomColumnsWithoutSamplesKeepTheirEmptyLevels) {
    WriteLoop(folder.File("short.wav"), 1000);
    instance.LoadLoop(folder.File("short.wav"));
    Editor editor(instance);
    editor.form->state.zoomStart = 0.5;
    editor.form->state.zoomEnd = 0.6;  // 100 samples over 470 columns
    editor.form->ComputeZoomColumns();
    int empty = 0;
    // Lowest 255 with highest 0 is the inverted range of a column that no sample has touched. 100
    // samples can fill at most 100 of the 470 columns, so about 370 stay empty and 300 is a loose
    // bound. With no loop loaded at all, both levels are 0 instead.
    for (const ZoomColumn& c : editor.form->state.zoomColumns) empty += c.lowest == 255 && c.highest == 0;
    EXPECT_GT(empty, 300);
}

}  // namespace
}  // namespace zendrik::testing
