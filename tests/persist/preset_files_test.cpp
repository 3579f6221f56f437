// SPDX-License-Identifier: GPL-3.0-or-later
// Preset files: listed by size, loaded with fixed-wave mode's Shift rule,
// saved under preset names only, deleted; and the display texts of a load.
#include "persist/preset_files.h"

#include <algorithm>

#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

// Follows a preset through its life as a raw record in the preset folder: saved, listed, loaded
// into the instrument and deleted. Tests place records of their own in the folder, or a preset
// saved from the live record, and compare the live record with what they expect. The suspend and
// resume counts show how far a load got, and stay at 0 when the name or file is refused early.
// Fixed-wave mode decides whether a load may replace the loop, and with it the display texts.
class Presets : public PlugTest {
protected:
    // Writes the record straight to disk, past the name check and the clearing of status words in
    // SavePresetFile.
    void WritePreset(const std::string& name, const EffectProgram& r) {
        WriteBytes(presets + "/" + name, &r, kRecordSize);
    }
    // Copies the live record and changes the loop's path alone, so the other fields, waveLength
    // among them, still describe the loaded loop.
    std::unique_ptr<EffectProgram> RecordNaming(const std::string& wavePath) {
        auto r = std::make_unique<EffectProgram>();
        std::memcpy(static_cast<void*>(r.get()), &record(), kRecordSize);
        std::snprintf(r->wavePath, sizeof r->wavePath, "%s", wavePath.c_str());
        return r;
    }
    // The live record without the moment's status words, as every save stores it.
    std::unique_ptr<EffectProgram> Program() {
        auto r = RecordNaming(record().wavePath);
        r->keysDown = r->refreshRequests = 0;
        return r;
    }
    std::string otherLoop = sandbox.File("other.wav");
};

TEST_F(Presets, TheListHoldsEveryRecordSizedFileAfterTheTwoFixedEntries) {
    // A file is listed by its exact size of 15056 bytes: one byte more or less drops it, and so
    // does a leading dot. An extension does not, although SavePresetFile refuses such names.
    for (const auto& [name, size] : std::vector<std::pair<std::string, size_t>>{{"plain", 15056},
                                                                                {"with.ext", 15056},
                                                                                {"short", 15055},
                                                                                {"long", 15057},
                                                                                {".hidden", 15056},
                                                                                {"empty", 0}}) {
        WriteBytes(presets + "/" + name, std::string(size, 'x').data(), size);
    }
    fs::create_directories(presets + "/folder.15056");
    std::vector<std::string> list = ListPresetFiles();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "CLICK HERE TO SAVE");
    EXPECT_EQ(list[1], "");
    // The two fixed entries stay in front; the order of the others is the next test's concern.
    std::sort(list.begin() + 2, list.end());
    EXPECT_EQ(std::vector<std::string>(list.begin() + 2, list.end()), (std::vector<std::string>{"plain", "with.ext"}));
}

TEST_F(Presets, TheListReadsInNameOrderWhateverTheFolderOrder) {
    // Case is ignored and digits compare as numbers: a9 comes before a10b2, and "beat 007x" before
    // "beat 7y" because both hold 7 and x precedes y.
    const std::vector<std::string> ordered{"a9",     "a10b2",   "a10b10",    "apple",   "B",       "beat 1",
                                           "Beat 2", "Beat 2b", "beat 007x", "beat 7y", "beat 10", "zz"};
    // Each index occurs once, in mixed order, so files are not created in the order the list must
    // show.
    for (const size_t i : {7, 2, 11, 0, 9, 4, 1, 10, 6, 3, 8, 5}) {
        WriteBytes(presets + "/" + ordered[i], std::string(kRecordSize, 'x').data(), kRecordSize);
    }
    const std::vector<std::string> list = ListPresetFiles();
    ASSERT_EQ(list.size(), ordered.size() + 2);
    EXPECT_EQ(std::vector<std::string>(list.begin() + 2, list.end()), ordered);
}

TEST_F(Presets, ASavedPresetIsListedAndLoadsBack) {
    record().partCount = 8;
    // Without this the record would keep the 16-part groove, and the byte comparison after the
    // reload would fail.
    engine().ApplyOriginalGroove();  // the groove a reload derives for 8 parts
    ASSERT_TRUE(SavePresetFile(record(), "My Beat 1"));
    const std::vector<uint8_t> saved = ReadBytes(presets + "/My Beat 1");
    ASSERT_EQ(saved.size(), size_t{kRecordSize});
    EXPECT_EQ(std::memcmp(saved.data(), Program().get(), kRecordSize), 0);
    const std::vector<std::string> list = ListPresetFiles();
    EXPECT_NE(std::find(list.begin(), list.end(), "My Beat 1"), list.end());

    // Differs from the saved 8, so the comparison passes only if the load really replaced the
    // record.
    record().partCount = 5;
    LoadPresetFile(plug->instrument(), "My Beat 1", false);
    EXPECT_EQ(std::memcmp(saved.data(), Program().get(), kRecordSize), 0);
    EXPECT_EQ(plug->suspends, 1);
    EXPECT_EQ(plug->resumes, 1);

    DeletePresetFile("My Beat 1");
    EXPECT_FALSE(fs::exists(presets + "/My Beat 1"));
    EXPECT_EQ(ListPresetFiles().size(), 2u);
}

TEST_F(Presets, NamesThatAreNoPresetNamesAreRefused) {
    const std::vector<std::string> before = FolderEntries(presets);
    // Stricter than IsPlainFileName: a dot or a semicolon is refused too.
    for (const char* name : {"", ".", "..", "../up", "a/b", "x.y", "tab\there", "semi;colon"}) {
        EXPECT_FALSE(SavePresetFile(record(), name)) << name;
    }
    EXPECT_EQ(FolderEntries(presets), before);
    EXPECT_FALSE(fs::exists(sandbox.File("up")));
}

TEST_F(Presets, EntriesThatAreNoPlainFileNamesAreNeitherLoadedNorDeleted) {
    const auto outside = RecordNaming(otherLoop);
    // Differs from the live record's 16 parts, so a load from outside the folder would show.
    outside->partCount = 7;
    WriteBytes(sandbox.File("outside"), outside.get(), kRecordSize);
    for (const std::string& name : std::vector<std::string>{"../outside", "/" + sandbox.File("outside"), "..", "."}) {
        LoadPresetFile(plug->instrument(), name, true);
        DeletePresetFile(name);
    }
    EXPECT_EQ(record().partCount, 16);
    EXPECT_TRUE(fs::exists(sandbox.File("outside")));
    EXPECT_EQ(plug->suspends, 0);
}

TEST_F(Presets, FilesThatVanishOrCannotBeReadLoadNothing) {
    WritePreset("vanishing", *RecordNaming(loop));
    // The file is there when the list is read and gone when the entry is used, as when something
    // else deletes it in between.
    ASSERT_EQ(ListPresetFiles().size(), 3u);
    fs::remove(presets + "/vanishing");
    fs::create_directories(presets + "/a folder");
    const std::vector<uint8_t> before = ReadBytes(loop);
    for (const char* name : {"vanishing", "a folder"}) {
        LoadPresetFile(plug->instrument(), name, false);
        DeletePresetFile(name);
    }
    EXPECT_EQ(plug->suspends, 0);
    EXPECT_TRUE(fs::is_directory(presets + "/a folder"));

    WriteBytes(presets + "/short", std::string(15055, '\0').data(), 15055);
    LoadPresetFile(plug->instrument(), "short", false);
    // A file that opens but is one byte short gets as far as the suspend, so the resume must
    // follow even though the record stays as it was.
    EXPECT_EQ(plug->suspends, 1);
    EXPECT_EQ(plug->resumes, 1);
    EXPECT_STREQ(record().wavePath, loop.c_str());
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST_F(Presets, ShiftOrNoLoopSwitchesFixedWaveModeOff) {
    // The preset's loop must exist on disk, and its path tells in the cases below which loop ended
    // up in the record.
    zhost::testing::WriteWave16(otherLoop, 1, 2 * kLoopFrames, 44100, [](int, int) -> int16_t { return 700; });
    WritePreset("other", *RecordNaming(otherLoop));
    struct Case {
        bool loopLoaded;
        bool shift;
        std::string wavePath;  // afterwards
    };
    const Case cases[] = {
        {true, false, loop},  // fixed-wave mode keeps the loaded loop
        {true, true, otherLoop},
        {false, false, otherLoop},
    };
    for (const Case& c : cases) {
        // A new object for each case, since a load changes the mode; without LoadWave it has no
        // loop to keep.
        plug = std::make_unique<CountingPlug>();
        if (c.loopLoaded) LoadWave(loop);
        plug->instrument().fixedWaveMode() = true;
        LoadPresetFile(plug->instrument(), "other", c.shift);
        EXPECT_EQ(std::string(record().wavePath), c.wavePath) << c.loopLoaded << c.shift;
        // The mode stays on just where it kept the loaded loop.
        EXPECT_EQ(plug->instrument().fixedWaveMode(), c.wavePath == loop);
    }
}

TEST_F(Presets, OnlyALoadWithItsOwnLoopChangesTheDisplayTexts) {
    zhost::testing::WriteWave16(otherLoop, 1, 2 * kLoopFrames, 44100, [](int, int) -> int16_t { return 700; });
    WritePreset("other", *RecordNaming(otherLoop));
    texts().marksName = "from File";
    texts().grooveName = "Wavegroove";
    plug->instrument().fixedWaveMode() = true;
    // Without Shift the loaded loop stays, so the texts that describe its markers and groove must
    // stay too.
    LoadPresetFile(plug->instrument(), "other", false);
    EXPECT_EQ(texts().marksName, "from File");
    EXPECT_EQ(texts().grooveName, "Wavegroove");
    LoadPresetFile(plug->instrument(), "other", true);
    EXPECT_EQ(texts().marksName, "from Preset");
    EXPECT_EQ(texts().grooveName, "from Preset");
    // The preset was copied from a record of the 88200-frame loop, so 176400 can only come from
    // reading the other wave file.
    EXPECT_EQ(record().waveLength, 2 * kLoopFrames);
}

}  // namespace
}  // namespace zendrik::testing
