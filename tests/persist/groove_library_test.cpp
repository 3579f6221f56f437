// SPDX-License-Identifier: GPL-3.0-or-later
// Grooves 1 to 10: preset groove files chosen by part count, the message for
// a missing one, and groove files saved and loaded through the dialogs.
#include "persist/groove_library.h"

#include "platform/paths.h"
#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

// Runs ApplyGroove, SaveGrooveFile and LoadGrooveFile on a real plug-in object that holds the
// fixture's 88200-frame loop, then checks the 64 offsets in the record, the step grid built from
// them and the groove's display name. Index 0 computes the offsets from the loop's markers, 1 to 9
// read a file from presetGrooves, and 10 keeps the offsets the record already has. Dialog answers
// are queued before a call, and the logged dialog arguments are read after it. Tests that check
// the grid set grooveAmount to 1 first, so that offsets count in full.
class Grooves : public PlugTest {
protected:
    // A plain slash will do here, since the path goes to the test's own file calls; UserGroove
    // must match the dialog's argument text.
    std::string PresetGroove(const std::string& name) const { return presets + "/presetGrooves/" + name; }
    // As the plug-in names it, with this system's separator.
    std::string UserGroove(const std::string& name) const {
        return platform::JoinPath(platform::JoinPath(presets, "userGrooves"), name);
    }
    std::vector<int8_t> Offsets() { return {std::begin(record().grooveOffsets), std::end(record().grooveOffsets)}; }
    // Seeds the offsets with a known value, so that a call which replaces them can be told from
    // one which leaves them alone.
    void SetOffsets(int8_t value) {
        for (int8_t& g : record().grooveOffsets) g = value;
    }
    // A position in frames from the engine's current timing: it shows that offsets reached the
    // grid, not just the record.
    int32_t GridEntry(int i) { return engine().CurrentTiming().stepGrid[i]; }
};

// Consecutive values make a shifted or swapped entry visible. A start of 90 passes the int8_t
// range at entry 38, where 128 becomes -128, but 64 entries still all differ.
std::vector<int8_t> Numbered(size_t size, int from) {
    std::vector<int8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<int8_t>(from + static_cast<int>(i));
    return bytes;
}

TEST_F(Grooves, ThePartCountChoosesTheBeatNumberOfTheFile) {
    // The 13 part counts from 4 to 16 share seven beat numbers: 4 and 8 use the file for 16, 5 and
    // 10 that for 15, 7 that for 14, and 6 that for 9.
    const std::pair<int, int> table[] = {{4, 16}, {8, 16}, {16, 16}, {5, 15},  {10, 15}, {15, 15}, {6, 9},
                                         {9, 9},  {7, 14}, {14, 14}, {11, 11}, {12, 12}, {13, 13}};
    for (const auto& [parts, beat] : table) {
        const std::vector<int8_t> bytes = Numbered(64, parts);
        WriteBytes(PresetGroove("swing2b" + std::to_string(beat) + ".gro"), bytes.data(), 64);
        record().partCount = parts;
        ApplyGroove(engine(), texts(), 3);
        EXPECT_EQ(Offsets(), bytes) << parts;
        EXPECT_EQ(texts().grooveName, "from Preset");
        EXPECT_EQ(record().grooveIndex, 3);
        // Each round must find just its own file; a wrong beat number then ends in the
        // missing-file dialog, which the count of 0 below rules out.
        fs::remove(PresetGroove("swing2b" + std::to_string(beat) + ".gro"));
    }
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(Grooves, EveryPresetGrooveHasItsOwnName) {
    const char* names[] = {"shuffle", "swing1", "swing2", "rushing", "laidback",
                           "human1",  "human2", "human3", "human4"};
    for (int8_t index = 1; index <= 9; ++index) {
        const std::vector<int8_t> bytes = Numbered(64, index * 10);
        WriteBytes(PresetGroove(std::string(names[index - 1]) + "b16.gro"), bytes.data(), 64);
        ApplyGroove(engine(), texts(), index);
        EXPECT_EQ(Offsets(), bytes) << names[index - 1];
    }
}

TEST_F(Grooves, AMissingFileIsReportedAndPlaysWithoutGroove) {
    record().grooveAmount = 1.0f;
    // At full amount an offset of 50 would move entry 5 by 50 × 22.97 = 1148 frames, so the
    // unmoved grid entry below proves that the zeros were applied.
    SetOffsets(50);
    ApplyGroove(engine(), texts(), 6);
    EXPECT_EQ(Offsets(), std::vector<int8_t>(64, 0));
    EXPECT_EQ(texts().grooveName, "loaderror, set to 0");
    // The record keeps the chosen index; what goes to 0 is the offsets.
    EXPECT_EQ(record().grooveIndex, 6);
    EXPECT_EQ(GridEntry(5), 13781);  // 5 × 88200 / 32, unmoved
    const std::string message =
        "--text=No Groove for this Beat & Groove combination.\n"
        " If you like, save your Groove named : human1b16.gro to \n" +
        platform::JoinPath(presets, "presetGrooves") + "\n----\n";
    // Comparing the whole log also rules out a second dialog.
    EXPECT_EQ(sandbox.Calls(), "--info\n--no-markup\n--title=Zendrik\n" + message);
}

TEST_F(Grooves, PresetFilesAreTakenAsTheyAreAndShortOnesFilledWithZero) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, size_t{100}}) {
        // -128 and 127 lie outside the ±120 that LoadGrooveFile clamps to; a preset file's bytes
        // must arrive unclamped.
        std::vector<int8_t> bytes(size, static_cast<int8_t>(-128));
        if (size > 1) bytes[1] = 127;
        WriteBytes(PresetGroove("rushingb16.gro"), bytes.data(), size);
        SetOffsets(9);
        ApplyGroove(engine(), texts(), 4);
        // At most 64 bytes count: a file of 100 is cut, one of 63 gets a single zero, and an empty
        // one gives 64 zeros yet still counts as found.
        std::vector<int8_t> expected(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(size, 64)));
        expected.resize(64, 0);
        EXPECT_EQ(Offsets(), expected) << size;
        EXPECT_EQ(texts().grooveName, "from Preset") << size;
    }
}

TEST_F(Grooves, AGrooveFromAFileKeepsItsOffsetsAndGetsANewGrid) {
    record().grooveAmount = 1.0f;
    SetOffsets(0);
    record().grooveOffsets[1] = 60;
    texts().grooveName = "From File mine.gro";
    record().bars = 2;  // what the control panel changes before it applies the groove again
    ApplyGroove(engine(), texts(), 10);
    EXPECT_EQ(record().grooveOffsets[1], 60);
    EXPECT_EQ(record().grooveIndex, 10);
    EXPECT_EQ(texts().grooveName, "From File mine.gro");
    // 2 bars: 176400 frames; one offset step is 176400 / (16 × 240) = 45.9375 frames:
    // entry 1 is 5512 + 60 × 45.9375 = 8268.25.
    EXPECT_EQ(GridEntry(1), 8268);
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

// The loaded loop's markers lie at trunc(5512.5 × i): the even ones exactly on the
// grid (offset 1), the odd ones half a frame early (offset 0). Each odd grid
// entry is the mean of the offsets either side of it; the second pass repeats the first.
std::vector<int8_t> BothPasses(std::vector<int8_t> firstPass) {
    // One pass is 32 entries, two for each of 16 parts; doubled they fill the record's 64.
    firstPass.resize(32, 0);
    std::vector<int8_t> both = firstPass;
    both.insert(both.end(), firstPass.begin(), firstPass.end());
    return both;
}

TEST_F(Grooves, GrooveZeroIsDerivedFromTheMarkers) {
    record().markers[3] += 1000;  // 17537 × 3840 / 88200 = 763.5: 763 - 720 + 1 = 44
    SetOffsets(40);
    record().grooveIndex = 7;
    ApplyGroove(engine(), texts(), 0);
    // A part is 240 offset units, so marker 3 belongs at 720 and its offset sits at entry 6.
    // Entries 5 and 7 are (1 + 44) / 2, cut to 22.
    EXPECT_EQ(Offsets(), BothPasses({0, 0, 0, 0, 1, 22, 44, 22, 1, 0, 0, 0, 1, 0, 0, 0,
                                     1, 0, 0, 0, 1, 0,  0,  0,  1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(texts().grooveName, "Wavegroove");
    EXPECT_EQ(record().grooveIndex, 0);
}

TEST_F(Grooves, SavingWritesTheMarkersGrooveUnderTheLoopsName) {
    record().markers[1] += 2756;  // part 1 starts half a part late
    // The value 5 occurs nowhere in the expected file, so a save that wrote the record's offsets
    // instead of the markers' groove would fail.
    SetOffsets(5);
    record().grooveIndex = 4;
    // Chosen without an extension: the save has to add .gro itself.
    const std::string chosen = presets + "/userGrooves/picked";
    sandbox.Answer({chosen});
    SaveGrooveFile(engine(), texts());

    // 8268 × 3840 / 88200 = 359.97: 359 - 240 + 1 = 120, and entries 1 and 3 are the means 60.
    const std::vector<int8_t> expected = BothPasses(
        {0, 60, 120, 60, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    const std::vector<uint8_t> file = ReadBytes(chosen + ".gro");
    EXPECT_EQ(std::vector<int8_t>(file.begin(), file.end()), expected);
    // The text names the loop's groove, beat.gro, and not the file name picked in the dialog.
    EXPECT_EQ(texts().grooveName, "Saved to File beat.gro");
    EXPECT_EQ(Offsets(), std::vector<int8_t>(64, 5));
    EXPECT_EQ(record().grooveIndex, 4);
    EXPECT_NE(sandbox.Calls().find("--filename=" + UserGroove("beat.gro") + "\n"), std::string::npos);
    EXPECT_NE(sandbox.Calls().find("--file-filter=Groovefiles | *.gro\n"), std::string::npos);
}

TEST_F(Grooves, ASaveThatIsCancelledOrCannotBeWrittenWritesNothing) {
    // The second answer lies in a folder that does not exist, so the file cannot be opened for
    // writing.
    for (const std::string& answer : {std::string("CANCEL"), sandbox.File("no/such/folder/x.gro")}) {
        texts().grooveName = "untouched";
        sandbox.Answer({answer});
        SaveGrooveFile(engine(), texts());
        EXPECT_EQ(texts().grooveName, "untouched") << answer;
    }
    EXPECT_EQ(FolderEntries(presets + "/userGrooves"), std::vector<std::string>{});
}

TEST_F(Grooves, ALoadedGrooveFileIsClampedToHalfAPart) {
    // Values on both sides of the limit: 127 and 121 become 120, their negative counterparts -120,
    // and 120 itself stays.
    std::vector<int8_t> bytes = Numbered(64, -20);
    bytes[0] = 127;
    bytes[1] = -128;
    bytes[2] = 121;
    bytes[3] = -121;
    bytes[4] = 120;
    const std::string file = sandbox.File("grooves/My Groove.v2.gro");
    fs::create_directories(sandbox.File("grooves"));
    WriteBytes(file, bytes.data(), 64);
    record().grooveAmount = 1.0f;
    sandbox.Answer({file});
    ASSERT_TRUE(LoadGrooveFile(engine(), texts()));
    std::vector<int8_t> expected = bytes;
    expected[0] = expected[2] = 120;
    expected[1] = expected[3] = -120;
    EXPECT_EQ(Offsets(), expected);
    EXPECT_EQ(texts().grooveName, "From File My Groove.v2.gro");
    // Entry 5 holds -15: 13781 - 15 × 22.96875 = 13436.47.
    EXPECT_EQ(GridEntry(5), 13436);
    EXPECT_NE(sandbox.Calls().find("--filename=" + UserGroove("") + "\n"), std::string::npos);
    EXPECT_NE(sandbox.Calls().find("--file-filter=Groovefile (*.gro) | *.gro\n"), std::string::npos);
}

TEST_F(Grooves, ShortMissingOrCancelledGrooveFilesChangeNothing) {
    fs::create_directories(sandbox.File("grooves/a folder.gro"));
    std::vector<std::string> answers{"CANCEL", sandbox.File("grooves/missing.gro"),
                                     sandbox.File("grooves/a folder.gro")};
    // Every length below 64 is refused here, whereas ApplyGroove fills a short preset file with
    // zeros.
    for (size_t size = 0; size < 64; ++size) {
        answers.push_back(sandbox.File("grooves/short" + std::to_string(size) + ".gro"));
        WriteBytes(answers.back(), std::string(size, '\x10').data(), size);
    }
    SetOffsets(3);
    record().grooveIndex = 2;
    texts().grooveName = "untouched";
    sandbox.Answer(answers);
    // The paths reach LoadGrooveFile through the queued dialog answers; the loop variable just
    // labels a failure.
    for (const std::string& answer : answers) EXPECT_FALSE(LoadGrooveFile(engine(), texts())) << answer;
    EXPECT_EQ(Offsets(), std::vector<int8_t>(64, 3));
    EXPECT_EQ(record().grooveIndex, 2);
    EXPECT_EQ(texts().grooveName, "untouched");
}

}  // namespace
}  // namespace zendrik::testing
