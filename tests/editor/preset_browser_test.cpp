// SPDX-License-Identifier: GPL-3.0-or-later
// The preset browser through the form: the preset bar's states and buttons,
// the preset list opened over a private preset folder, loading, deleting,
// naming and saving presets, and loops chosen in the scripted wave dialog.
#include <algorithm>

#include "browser_fixture.h"
#include "editor/file_dialog_note.h"
#include "engine/text_field.h"
#include "platform/process.h"

namespace zendrik::testing {
namespace {

using platform::kAlt;
using platform::kShift;

// The bar's corner in window coordinates. The three labels start 0, 70 and 152 pixels to the right
// of it.
const Point kBar{layout::kPresetBar.left, layout::kPresetBar.top};
const Rect kPresetsLabel = RectAt(kBar.x, kBar.y, 68, 13);
const Rect kFixWaveLabel = RectAt(kBar.x + 152, kBar.y, 68, 13);

class PresetBrowser : public BrowserTest {
protected:
    // A preset unlike the record: 8 parts, two bars, a name and a pattern of its own, the same loop.
    std::vector<uint8_t> WriteOtherPreset(const std::string& name) {
        const auto kept = StoredBytes(record());
        record().partCount = 8;
        record().bars = 2;
        CopyText(record().name, "Other");
        record().pattern(3).steps[0] = 5;
        instance->instrument().engine().ApplyOriginalGroove();
        WritePreset(name, record());
        const auto written = StoredBytes(record());
        std::memcpy(static_cast<void*>(&record()), kept.data(), kRecordSize);
        return written;
    }
};

TEST_F(PresetBrowser, TheBarShowsPresetsLitOnlyWhileTheListIsOpenAndFixWaveWhileOn) {
    EXPECT_TRUE(ShowsImage(kBar, List::kPresetButtons, 0));
    EXPECT_TRUE(ShowsImage({kBar.x + 70, kBar.y}, List::kPresetButtons, 1));
    EXPECT_TRUE(ShowsImage({kBar.x + 152, kBar.y}, List::kPresetButtons, 2));
    EXPECT_FALSE(ListShown());

    OpenPresets();
    EXPECT_EQ(form().state.editMode, kPresetListMode);
    EXPECT_EQ(form().state.dragAnchor, -1);
    EXPECT_TRUE(ListShown());
    EXPECT_TRUE(ShowsBackground(kPresetsLabel));
    EXPECT_TRUE(ShowsImage({kBar.x + 70, kBar.y}, List::kPresetButtons, 1));  // LOADWAVE is never lit

    ClickFixWave();
    EXPECT_TRUE(fixedWave());
    EXPECT_TRUE(ShowsBackground(kFixWaveLabel));
    ClickFixWave();
    EXPECT_FALSE(fixedWave());
    EXPECT_TRUE(ShowsImage({kBar.x + 152, kBar.y}, List::kPresetButtons, 2));

    ClickBar(0);  // left of PRESETS: nothing
    EXPECT_EQ(form().state.editMode, kPresetListMode);
}

TEST_F(PresetBrowser, AnotherEditModeClosesTheListAndPresetsGoesUnlit) {
    OpenPresets();
    ClickEntry(0);
    ASSERT_EQ(form().state.editMode, kNamingMode);
    Click({layout::kLeftButtons.left + 20, layout::kLeftButtons.top + 8});  // PARTS
    EXPECT_EQ(form().state.editMode, kPartsMode);
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(ShowsImage(kBar, List::kPresetButtons, 0));
    Type("abc");  // keys go nowhere while the list is closed
    OpenPresets();
    EXPECT_EQ(Entries()[1], "");
}

TEST_F(PresetBrowser, WhatThePartsViewDrawsBeneathTheOpenListStaysCovered) {
    OpenPresets();
    const Rect list = layout::kPresetList;
    const auto listPixels = [&] {
        std::vector<Rgb> pixels;
        for (int y = list.top; y < list.bottom; ++y) {
            for (int x = list.left; x < list.right; ++x) pixels.push_back(Pixel({x, y}));
        }
        return pixels;
    };
    // Taken before anything is drawn beneath the list, so that every later pixel can be compared
    // with it.
    const std::vector<Rgb> shown = listPixels();
    // A groove choice redraws the steps straight into the parts view's canvas.
    Click({layout::kGrooves.left + 20, layout::kGrooves.top + 3});
    // Draws the wave strip by a direct call, a second way to reach the canvas beside the groove
    // click. Flush then brings both to the window.
    form().partsView().DrawWaveStrip();
    form().Flush();
    EXPECT_EQ(listPixels(), shown);
}

TEST_F(PresetBrowser, PresetsListsTheRecordSizedFilesAfterTheTwoFixedEntries) {
    WriteOtherPreset("first");
    WriteOtherPreset("second.fxp");
    // At 100 bytes this file is not the size of a record, and size decides what is listed; the
    // name without an extension would not keep it out, as the entry "first" shows.
    WriteBytes(presets + "/not a preset", std::string(100, 'x').data(), 100);
    OpenPresets();
    ASSERT_GE(Entries().size(), 2u);
    EXPECT_EQ(Entries()[0], "CLICK HERE TO SAVE");
    EXPECT_EQ(Entries()[1], "");
    std::vector<std::string> files(Entries().begin() + 2, Entries().end());
    // The order in which a folder is read is not fixed, so the names are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"first", "second.fxp"}));
    EXPECT_EQ(list().selected(), -1);
    EXPECT_FALSE(list().HasScrollBar());
}

TEST_F(PresetBrowser, AFolderWithoutPresetsListsOnlyTheSaveLineAndTheBlankLine) {
    OpenPresets();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"CLICK HERE TO SAVE", ""}));
}

TEST_F(PresetBrowser, TheListShowsItsEntriesAquaOnBlackOverThePartsView) {
    WriteOtherPreset("Groovy");
    OpenPresets();
    // Text pixels: aqua, or aqua blended into the black.
    const auto aquaIn = [&](const Rect& r) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const Rgb p = Pixel({x, y});
                // Smoothed text has many shades. A pixel counts when it is not black, has no red,
                // and has equal green and blue, which holds for aqua at any strength over black.
                count += p != kBlack && (p >> 16) == 0 && ((p >> 8) & 0xFF) == (p & 0xFF);
            }
        }
        return count;
    };
    const Rect list = layout::kPresetList;
    const Rect saveLine = RectAt(list.left, list.top, kEntryColumnWidth, kEntryHeight);
    const Rect blankLine = RectAt(list.left, list.top + kEntryHeight, kEntryColumnWidth, kEntryHeight);
    EXPECT_GT(aquaIn(saveLine), 40);
    EXPECT_EQ(aquaIn(blankLine), 0);
    EXPECT_EQ(Pixel({blankLine.left + 5, blankLine.top + 5}), kBlack);
    // Row 2 is the first preset, below the two fixed entries. Its name is shorter than the save
    // line, hence the lower count.
    EXPECT_GT(aquaIn(RectAt(list.left, list.top + 2 * kEntryHeight, kEntryColumnWidth, kEntryHeight)), 20);
    // Text no higher than 11 pixels: the rows above and below it in the entry stay black.
    for (int x = saveLine.left; x < saveLine.right; ++x) {
        EXPECT_EQ(Pixel({x, saveLine.top}), kBlack) << x;
        EXPECT_EQ(Pixel({x, saveLine.bottom - 1}), kBlack) << x;
    }
}

TEST_F(PresetBrowser, AClickLoadsThePresetAndTheListStaysOpen) {
    const std::vector<uint8_t> file = WriteOtherPreset("Other");
    OpenPresets();
    ClickEntry(2);
    // The whole stored record is compared, so a field that loading forgot would show even though
    // the checks below name only a few.
    EXPECT_EQ(StoredBytes(record()), file);
    EXPECT_EQ(record().partCount, 8);
    EXPECT_EQ(list().selected(), 2);
    // One pixel in from the entry's corner there is no text, so the colour read is the background:
    // dim for the selected entry, black for the others.
    EXPECT_EQ(Pixel({layout::kPresetList.left + 1, layout::kPresetList.top + 2 * kEntryHeight + 1}), kColDim);
    EXPECT_EQ(Pixel({layout::kPresetList.left + 1, layout::kPresetList.top + 1}), kBlack);
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(form().state.editMode, kPresetListMode);
    EXPECT_NE(form().infoLine().find("NAME : Other"), std::string::npos);  // the whole editor was repainted
}

TEST_F(PresetBrowser, CtrlZTakesALoadedPresetBackAndCtrlYLoadsItAgain) {
    const std::vector<uint8_t> file = WriteOtherPreset("Other");
    CopyText(record().name, "Mine");
    const std::vector<uint8_t> before = StoredBytes(record());
    OpenPresets();
    ClickEntry(2);
    ASSERT_EQ(StoredBytes(record()), file);
    form().CommandKey('z', platform::kCtrl);
    EXPECT_EQ(StoredBytes(record()), before);
    EXPECT_NE(form().infoLine().find("NAME : Mine"), std::string::npos);
    form().CommandKey('y', platform::kCtrl);
    EXPECT_EQ(StoredBytes(record()), file);
    EXPECT_NE(form().infoLine().find("NAME : Other"), std::string::npos);
}

TEST_F(PresetBrowser, OnlyTheLeftButtonActsOnAnEntry) {
    WriteOtherPreset("Other");
    OpenPresets();
    Click(EntryPoint(2), 0, platform::MouseButton::kRight);
    // The preset has 8 parts and the record 16, so an unchanged count shows that nothing was
    // loaded. Other tests here rely on the same difference.
    EXPECT_EQ(record().partCount, 16);
    Click(EntryPoint(0), 0, platform::MouseButton::kRight);
    EXPECT_EQ(form().state.editMode, kPresetListMode);
}

TEST_F(PresetBrowser, AltClickDeletesThePresetWithoutAskingAndRemovesTheEntry) {
    WriteOtherPreset("Doomed");
    WriteOtherPreset("Kept");
    OpenPresets();
    const int doomed = IndexOf("Doomed");
    ClickEntry(doomed, kAlt);
    EXPECT_FALSE(fs::exists(presets + "/Doomed"));
    EXPECT_TRUE(fs::exists(presets + "/Kept"));
    EXPECT_EQ(IndexOf("Doomed"), -1);
    // The two fixed entries and the preset that was kept.
    EXPECT_EQ(Entries().size(), 3u);
    EXPECT_EQ(record().partCount, 16);  // nothing was loaded
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(PresetBrowser, APresetThatVanishedAfterListingLoadsNothingAndItsEntryStillGoes) {
    WriteOtherPreset("Gone");
    OpenPresets();
    // The file goes after the list was read, so its entry now points at nothing. Loading must
    // leave the record alone, while Alt still clears the stale entry, both without a dialog.
    fs::remove(presets + "/Gone");
    const auto before = StoredBytes(record());
    ClickEntry(2);
    EXPECT_EQ(StoredBytes(record()), before);
    ClickEntry(2, kAlt);
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(PresetBrowser, FileNamesOutsideTheNameSetNeverReachOutsideThePresetFolder) {
    // A record beside the preset folder, and a file in it whose name would lead there on Windows.
    WriteOtherPreset("../outside");
    WriteOtherPreset("up\\..\\..\\outside");
    OpenPresets();
    const int odd = IndexOf("up\\..\\..\\outside");
    ASSERT_GE(odd, 2);
    ClickEntry(odd);
    EXPECT_EQ(record().partCount, 16);  // not a plain file name where backslashes divide paths
    ClickEntry(odd, kAlt);
    EXPECT_TRUE(fs::exists(sandbox.File("outside")));

    // Naming from an entry whose name holds characters outside the set saves nothing,
    // and the naming stays open so that the name can be mended.
    WriteOtherPreset("odd (1)");
    OpenPresets();
    ClickEntry(0);
    ClickEntry(IndexOf("odd (1)"));
    EXPECT_EQ(Entries()[1], "odd (1)");
    // The folder's contents are compared before and after Enter, which catches a file saved under
    // any name, not only the one typed.
    const auto folder = FolderEntries(presets);
    Type("\r");
    EXPECT_EQ(FolderEntries(presets), folder);
    EXPECT_EQ(form().state.editMode, kNamingMode);
    EXPECT_EQ(Entries()[0], "TYPE NAME, PRESS ENTER");
    // Three backspaces take off "(1)" and leave "odd " with its space, so typing 2 gives "odd 2",
    // a name that can be saved.
    Type("\b\b\b2\r");
    EXPECT_TRUE(fs::exists(presets + "/odd 2"));
    EXPECT_EQ(form().state.editMode, kPresetListMode);
}

struct VendorCase {
    const char* vendor;
    bool savesAtOnce;
};

// Joins the browser fixture with a parameter, so each vendor string runs as a test of its own.
class VendorRule : public PresetBrowser, public ::testing::WithParamInterface<VendorCase> {};

TEST_P(VendorRule, OnlyTheExactVendorSteinbergSavesAtOnceUnderTheProgramName) {
    // The vendor is set before reopening, so that the plug-in opened next meets a host that gives
    // this name.
    FakeHost::vendor = GetParam().vendor;
    Reopen();
    CopyText(record().name, "Prog Name");
    OpenPresets();
    ClickEntry(0);
    if (GetParam().savesAtOnce) {
        // A saved preset is the bare record, so the file has exactly its size.
        EXPECT_EQ(ReadBytes(presets + "/Prog Name").size(), size_t{kRecordSize});
        EXPECT_EQ(form().state.editMode, kPresetListMode);
        EXPECT_NE(IndexOf("Prog Name"), -1);
    } else {
        EXPECT_FALSE(fs::exists(presets + "/Prog Name"));
        EXPECT_EQ(form().state.editMode, kNamingMode);
        EXPECT_EQ(Entries()[0], "TYPE NAME, PRESS ENTER");
        EXPECT_EQ(Entries()[1], "Prog Name");
        // Entry 1 holds the name being typed and is selected to show where the keys go.
        EXPECT_EQ(list().selected(), 1);
    }
}

// A longer name, another case and an empty string all miss: the comparison is exact, not by prefix
// and not without regard to case.
INSTANTIATE_TEST_SUITE_P(Vendors, VendorRule,
                         ::testing::Values(VendorCase{"Steinberg", true}, VendorCase{"Steinberg Media", false},
                                           VendorCase{"steinberg", false}, VendorCase{"", false}));

TEST_F(PresetBrowser, NamingTakesTheNameSetUpToTwentyCharactersWithoutALeadingSpace) {
    CopyText(record().name, "");
    OpenPresets();
    // The blank line starts naming just as the save line does. It takes over the program name,
    // which is empty here so that typing starts from nothing.
    ClickEntry(1);
    ASSERT_EQ(form().state.editMode, kNamingMode);
    EXPECT_EQ(Entries()[1], "");
    Type("\r");  // Enter with no name does nothing
    EXPECT_EQ(form().state.editMode, kNamingMode);
    // A space is in the name set but is refused as the first character; the one typed later, after
    // "My beat", is accepted.
    Type(" ");
    EXPECT_EQ(Entries()[1], "");
    Type("My beat.");  // the dot is outside the set
    EXPECT_EQ(Entries()[1], "My beat");
    // "My beat" has 7 characters, so 13 more fit: the space, ten digits, the underscore and A. The
    // letters B to F are dropped.
    Type(" 1234567890_ABCDEF");
    EXPECT_EQ(Entries()[1], "My beat 1234567890_A");  // 20 characters, the rest refused
    Type("\b");
    EXPECT_EQ(Entries()[1], "My beat 1234567890_");
    // Taking one character off makes room for exactly one more, so the limit follows the present
    // length.
    Type("Z");
    EXPECT_EQ(Entries()[1], "My beat 1234567890_Z");
    Type("\t");
    EXPECT_EQ(Entries()[1], "My beat 1234567890_Z");

    Type("\r");
    const std::string saved = presets + "/My beat 1234567890_Z";
    ASSERT_EQ(ReadBytes(saved).size(), size_t{kRecordSize});
    // The file's bytes go through the same StoredBytes as the record, so both sides are compared
    // in the same form.
    EXPECT_EQ(StoredBytes(ReadBytes(saved)), StoredBytes(record()));
    EXPECT_EQ(form().state.editMode, kPresetListMode);
    EXPECT_EQ(form().state.dragAnchor, -1);
    EXPECT_EQ(Entries()[0], "CLICK HERE TO SAVE");
    EXPECT_EQ(Entries()[1], "My beat 1234567890_Z");
    // The list is read again, so the new preset is there at once to be loaded.
    EXPECT_GE(IndexOf("My beat 1234567890_Z"), 2);
    Type("x");  // keys do nothing while listing
    EXPECT_EQ(Entries()[1], "My beat 1234567890_Z");
}

TEST_F(PresetBrowser, ASavedPresetLoadsBackEqual) {
    CopyText(record().name, "Start");
    OpenPresets();
    ClickEntry(0);
    // Naming starts with "Start", so five backspaces clear it before the new name is typed.
    Type("\b\b\b\b\bSaved\r");
    // Taken after the save, so that the comparison is with the record as saving left it.
    const auto saved = StoredBytes(record());
    // Without these changes a load that did nothing would also pass the comparison.
    record().partCount = 4;
    record().pattern(0).steps[1] = 3;
    ClickEntry(IndexOf("Saved"));
    const auto loaded = StoredBytes(record());
    // Finds the first byte that differs, so a failure names a position in the record instead of
    // printing two long byte lists. This form of mismatch needs the second range to be at least as
    // long as the first.
    const auto differs = std::mismatch(saved.begin(), saved.end(), loaded.begin());
    EXPECT_EQ(differs.first, saved.end()) << "first difference at byte " << differs.first - saved.begin();
}

TEST_F(PresetBrowser, APresetSavedUnderATypedNameNamesTheProgramAndLoadsShowingIt) {
    CopyText(record().name, "Zendrik demo");
    OpenPresets();
    ClickEntry(0);
    Type("\b\b\b\b\b\b\b\b\b\b\b\bMy beat\r");
    ASSERT_EQ(form().state.editMode, kPresetListMode);
    EXPECT_STREQ(record().name, "My beat");
    EXPECT_STREQ(reinterpret_cast<const EffectProgram*>(ReadBytes(presets + "/My beat").data())->name, "My beat");

    // A name the preset folder refuses saves nothing and leaves the program its name.
    WriteOtherPreset("not.a.name");
    OpenPresets();
    ClickEntry(0);
    ClickEntry(IndexOf("not.a.name"));
    Type("\r");
    EXPECT_EQ(form().state.editMode, kNamingMode);
    EXPECT_STREQ(record().name, "My beat");
}

TEST_F(PresetBrowser, APresetClickedWhileNamingLendsItsNameAndTheSaveLineTakesTheProgramNameBack) {
    WriteOtherPreset("Borrowed");
    CopyText(record().name, "Mine");
    OpenPresets();
    ClickEntry(0);
    // While naming, a click on a preset only copies its name to entry 1. The part count checked
    // below proves that the record was not replaced.
    ClickEntry(IndexOf("Borrowed"));
    EXPECT_EQ(Entries()[1], "Borrowed");
    EXPECT_EQ(list().selected(), 1);
    EXPECT_EQ(form().state.dragAnchor, -1);
    EXPECT_EQ(record().partCount, 16);  // naming loads nothing
    // The save line, clicked again during naming, puts the program name back in place of the
    // borrowed one.
    ClickEntry(0);
    EXPECT_EQ(Entries()[1], "Mine");
    OpenPresets();  // PRESETS again builds the list afresh and returns to listing
    EXPECT_EQ(form().state.editMode, kPresetListMode);
    EXPECT_EQ(Entries()[0], "CLICK HERE TO SAVE");
    EXPECT_EQ(Entries()[1], "");
}

TEST_F(PresetBrowser, ShiftClickWithFixWaveLitLoadsThePresetsOwnLoop) {
    const std::string otherLoop = sandbox.File("other.wav");
    WriteLoop(otherLoop, 2 * kLoopLength);
    CopyText(record().wavePath, otherLoop);
    WriteOtherPreset("Other loop");
    CopyText(record().wavePath, loop);
    ClickFixWave();
    ASSERT_TRUE(fixedWave());
    OpenPresets();
    ClickEntry(2);  // fixed-wave mode keeps the loop that plays
    EXPECT_EQ(std::string(record().wavePath), loop);
    EXPECT_EQ(record().partCount, 8);
    EXPECT_TRUE(ShowsBackground(kFixWaveLabel));

    ClickEntry(2, kShift);
    EXPECT_FALSE(fixedWave());
    EXPECT_EQ(std::string(record().wavePath), otherLoop);
    EXPECT_EQ(record().waveLength, 2 * kLoopLength);
    EXPECT_TRUE(ShowsImage({kBar.x + 152, kBar.y}, List::kPresetButtons, 2));

    // The loop is gone: fixed-wave mode comes back on, and FIXWAVE is lit again.
    fs::remove(otherLoop);
    sandbox.Answer({"CANCEL"});
    CopyText(record().wavePath, loop);
    ClickEntry(2, kShift);
    EXPECT_TRUE(fixedWave());
    EXPECT_TRUE(ShowsBackground(kFixWaveLabel));
}

TEST_F(PresetBrowser, MoreEntriesThanFitScrollColumnByColumn) {
    // Every preset made here has 8 parts, so it does not matter which of them the folder lists
    // last: loading it changes the count of 16.
    for (int i = 0; i < 60; ++i) WriteOtherPreset("p" + std::to_string(100 + i));
    OpenPresets();
    ASSERT_EQ(Entries().size(), 62u);
    EXPECT_TRUE(list().HasScrollBar());
    EXPECT_EQ(list().rows(), 8);
    const Point inList{layout::kPresetList.left + 300, layout::kPresetList.top + 40};
    form().MouseWheel({false, 1, 0, inList.x, inList.y});
    EXPECT_EQ(list().firstColumn(), 1);
    // Five more steps from column 1 would lead to 6, but scrolling stops where the last column is
    // in view: 8 - 5 = 3.
    form().MouseWheel({true, 5, 0, inList.x, inList.y});
    EXPECT_EQ(list().firstColumn(), 3);  // 62 entries fill 8 columns, 5 shown
    // The last entry is now in the last shown column, bottom row 61 % 8 = 5.
    const std::string last = Entries()[61];
    Click({layout::kPresetList.left + 4 * kEntryColumnWidth + 30, layout::kPresetList.top + 5 * kEntryHeight + 7});
    EXPECT_EQ(list().selected(), 61);
    EXPECT_NE(record().partCount, 16) << last << " loaded";
    // A press on the bar left of the thumb moves back a column and selects nothing.
    Click({layout::kPresetList.left + 5, layout::kPresetList.bottom - 3});
    EXPECT_EQ(list().firstColumn(), 2);
    EXPECT_EQ(list().selected(), 61);
}

TEST_F(PresetBrowser, LoadWaveLoadsTheChosenLoopWithItsMarksFromTheLoopsFolder) {
    const std::string next = sandbox.File("loops/next.wav");
    fs::create_directories(sandbox.File("loops"));
    WriteLoop(next, 3 * kLoopLength);
    int32_t marks[kMarkerCount];
    for (int i = 0; i < kMarkerCount; ++i) marks[i] = i * 1000;
    WriteBytes(next + ".zdk", marks, sizeof marks);
    ClickFixWave();
    ASSERT_TRUE(fixedWave());
    sandbox.Answer({next});
    ClickLoadWave();
    EXPECT_EQ(std::string(record().wavePath), next);
    EXPECT_EQ(record().waveLength, 3 * kLoopLength);
    EXPECT_EQ(record().markers[5], 5000);
    EXPECT_EQ(instance->instrument().displayTexts().marksName, "from File");
    EXPECT_EQ(instance->instrument().displayTexts().grooveName, "Wavegroove");
    EXPECT_TRUE(fixedWave());
    EXPECT_NE(form().infoLine().find("WAVE : " + next), std::string::npos);
    const std::string calls = sandbox.Calls();
    EXPECT_NE(calls.find("--filename=" + sandbox.File("")), std::string::npos) << calls;
    EXPECT_NE(calls.find("--file-filter=Wavefile (*.wav) | *.wav"), std::string::npos) << calls;

    // Without marks beside it the markers are even; the next dialog starts in the loop's folder.
    const std::string plain = sandbox.File("loops/plain.wav");
    WriteLoop(plain, 2 * kLoopLength);
    sandbox.Answer({plain});
    ClickLoadWave();
    EXPECT_EQ(record().markers[1], 2 * kLoopLength / 16);
    EXPECT_EQ(instance->instrument().displayTexts().marksName, "default");
    EXPECT_NE(sandbox.Calls().find("--filename=" + sandbox.File("loops/")), std::string::npos);
}

TEST_F(PresetBrowser, CtrlZTakesALoadedLoopBackByReadingItsFileAgain) {
    const auto loopFrames = [&] { return instance->instrument().engine().Samples().last + 1; };
    const auto before = StoredBytes(record());
    const std::string next = sandbox.File("next.wav");
    WriteLoop(next, 3 * kLoopLength);
    sandbox.Answer({next});
    ClickLoadWave();
    const auto loaded = StoredBytes(record());
    ASSERT_EQ(loopFrames(), 3 * kLoopLength);
    form().CommandKey('z', platform::kCtrl);
    EXPECT_EQ(StoredBytes(record()), before);
    EXPECT_EQ(loopFrames(), kLoopLength);
    EXPECT_NE(form().infoLine().find("WAVE : " + loop), std::string::npos);
    form().CommandKey('z', platform::kCtrl | platform::kShift);
    EXPECT_EQ(StoredBytes(record()), loaded);
    EXPECT_EQ(loopFrames(), 3 * kLoopLength);

    // A loop whose file went away meanwhile cannot come back: the reader says
    // why in the path, as after any failed load, and the silent loop plays.
    fs::remove(loop);
    form().CommandKey('z', platform::kCtrl);
    EXPECT_NE(std::string(record().wavePath), loop);
    EXPECT_FALSE(NamesWaveFile(record().wavePath));
    EXPECT_EQ(loopFrames(), kDefaultWaveLength);
}

TEST_F(PresetBrowser, ACancelledLoadWaveChangesNothing) {
    const auto before = StoredBytes(record());
    sandbox.Answer({"CANCEL"});
    ClickLoadWave();
    EXPECT_EQ(StoredBytes(record()), before);
    // Shows that the dialog did open, as a click that missed the button would leave the record
    // unchanged too.
    EXPECT_EQ(sandbox.DialogCount(), 1);
}

TEST_F(PresetBrowser, LoadWaveOfAFileThatIsNoWaveKeepsTheLoopThatPlaysAndShowsWhy) {
    const std::string text = sandbox.File("notes.wav");
    std::ofstream(text) << "this is no wave file at all, only some text";
    const auto before = StoredBytes(record());
    sandbox.Answer({text});
    ClickLoadWave();
    EXPECT_EQ(StoredBytes(record()), before);
    EXPECT_EQ(std::string(record().wavePath), loop);
    EXPECT_EQ(instance->instrument().engine().Samples().last + 1, kLoopLength);
    EXPECT_NE(sandbox.Calls().find("--text=no wave: " + text), std::string::npos) << sandbox.Calls();
}

TEST_F(PresetBrowser, LoadWaveWithNoLoopOpensTheDialogWhereItOpensByDefault) {
    // This text names no folder, so there is nowhere to start from and the dialog's command must
    // carry no file name option.
    CopyText(record().wavePath, "not loaded");
    sandbox.Answer({"CANCEL"});
    ClickLoadWave();
    EXPECT_EQ(sandbox.Calls().find("--filename="), std::string::npos) << sandbox.Calls();
}

// With neither zenity nor kdialog there is no dialog: the info line says what
// choosing a file needs, and that a dropped WAV file does without.
TEST_F(PresetBrowser, LoadWaveWithoutADialogProgramSaysWhatChoosingFilesNeeds) {
    sandbox.WithoutDialogs();
    const auto before = StoredBytes(record());
    ClickLoadWave();
    EXPECT_EQ(form().infoLine(), kNoFileDialogNote);
    EXPECT_EQ(StoredBytes(record()), before);
    form().ShowInfoLine();
    EXPECT_TRUE(form().infoLine().starts_with("NAME : ")) << "the note lasts until the line is next refreshed";
}

// No stored folder and none that can be made: one question, and after its
// cancel no preset folder for the session, said once in the info line.
TEST_F(PresetBrowser, ACancelledFolderQuestionLeavesTheSessionWithoutPresetsAndSaysSoOnce) {
    fs::remove(sandbox.SettingsFile());
    WriteBytes(sandbox.File("a-file"), "x", 1);
    platform::SetEnvironmentValue("XDG_DATA_HOME", sandbox.File("a-file"));
    sandbox.Answer({"CANCEL"});
    OpenPresets();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"CLICK HERE TO SAVE", ""}));
    EXPECT_EQ(sandbox.DialogCount(), 1);
    form().RefreshFromEngine();
    EXPECT_TRUE(form().infoLine().starts_with("No preset folder")) << form().infoLine();
    OpenPresets();
    form().ShowInfoLine();
    form().RefreshFromEngine();
    EXPECT_EQ(sandbox.DialogCount(), 1);
    EXPECT_TRUE(form().infoLine().starts_with("NAME : ")) << form().infoLine();
}

}  // namespace
}  // namespace zendrik::testing
