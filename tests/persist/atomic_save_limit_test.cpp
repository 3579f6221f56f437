// SPDX-License-Identifier: GPL-3.0-or-later
// A write that fails part-way (here a file-size limit, which stops root as a
// full disk does) leaves the old file whole and reports nothing as saved.
#include "platform/atomic_file.h"

#include "persist/groove_library.h"
#include "persist/marks_file.h"
#include "persist/preset_files.h"
#include "platform/settings.h"
#include "tests/persist/file_size_limit.h"
#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

// Makes saves fail and checks that the old files keep their content. The first test calls the
// atomic writer directly, the second goes through the preset, marks, groove and settings saves.
// The size limit lives in an inner scope, so it is gone before the results are read, and exact
// folder listings would show a temporary file left behind.
TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
    Sandbox sandbox;
    fs::create_directories(sandbox.File("folder/target-folder"));
    WriteBytes(sandbox.File("folder/target"), "old content", 11);
    WriteBytes(sandbox.File("folder/plain-file"), "x", 1);
    const std::string big(100000, 'n');
    {
        // The content is 100000 bytes, so the limit lets the write begin and stops it on the way.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(platform::WriteFileAtomically(sandbox.File("folder/target"), big.data(), big.size()));
    }
    // A folder in the way, and a parent that is a file.
    EXPECT_FALSE(platform::WriteFileAtomically(sandbox.File("folder/target-folder"), "new", 3));
    EXPECT_FALSE(platform::WriteFileAtomically(sandbox.File("folder/plain-file/below"), "new", 3));
    EXPECT_EQ(ReadText(sandbox.File("folder/target")), "old content");
    EXPECT_EQ(FolderEntries(sandbox.File("folder")),
              (std::vector<std::string>{"plain-file", "target", "target-folder"}));
}

class FailedSaves : public PlugTest {};

TEST_F(FailedSaves, EverySaveKeepsTheOldFileAndReportsNothing) {
    const std::string preset = presets + "/Kept";
    const std::string marks = loop + ".zdk";
    const std::string groove = presets + "/userGrooves/beat.gro";
    const std::string settings = sandbox.SettingsFile();
    for (const std::string& file : {preset, marks, groove}) WriteBytes(file, "old", 3);
    const std::string oldSetting = ReadText(settings);
    // The calls that save marks and groove have no result checked below; these names staying as
    // they are is the sign that no save was reported.
    texts().marksName = "marks before";
    texts().grooveName = "groove before";
    // Queued for the groove save, which asks for its file; the answer is the existing groove, so a
    // save that worked would replace it.
    sandbox.Answer({groove});
    {
        // Small enough for the settings too: the preset path alone is 29 characters.
        FileSizeLimit limit(16);
        EXPECT_FALSE(SavePresetFile(record(), "Kept"));
        SaveMarksFile(engine(), texts());
        SaveGrooveFile(engine(), texts());
        EXPECT_FALSE(platform::WritePresetPath("/a/path/longer/than/the/limit"));
    }
    for (const std::string& file : {preset, marks, groove}) EXPECT_EQ(ReadText(file), "old") << file;
    EXPECT_EQ(ReadText(settings), oldSetting);
    EXPECT_EQ(texts().marksName, "marks before");
    EXPECT_EQ(texts().grooveName, "groove before");
    EXPECT_EQ(FolderEntries(presets), (std::vector<std::string>{"Kept", "presetGrooves", "userGrooves", "waveloops"}));
    EXPECT_EQ(FolderEntries(presets + "/userGrooves"), std::vector<std::string>{"beat.gro"});
    EXPECT_EQ(FolderEntries(sandbox.File("config/Orvanek")), std::vector<std::string>{"Zendrik.conf"});
}

}  // namespace
}  // namespace zendrik::testing
