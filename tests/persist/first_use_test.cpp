// SPDX-License-Identifier: GPL-3.0-or-later
// GetPresetPath on Linux, where the test's XDG_DATA_HOME holds the default
// folder: a first use makes it with the factory content and never asks; the
// user is asked only when that fails or the stored folder has gone, and a
// cancel leaves the session without a folder, said once.
#include <gtest/gtest.h>

#include "persist/preset_folder.h"
#include "platform/settings.h"
#include "resources/factory_content.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

std::string FactoryPath(const std::string& folder, const FactoryFile& file) {
    fs::path path = folder;
    if (!file.folder.empty()) path /= std::string(file.folder);
    return (path / std::string(file.name)).string();
}

TEST(PresetPath, TheFirstUseFillsTheDefaultFolderAndStoresItWithoutAsking) {
    Sandbox sandbox;
    const std::string folder = sandbox.DefaultFolder();
    EXPECT_EQ(GetPresetPath(), folder);
    EXPECT_EQ(platform::ReadPresetPath(), folder);
    EXPECT_EQ(sandbox.DialogCount(), 0);
    size_t presets = 0, grooves = 0, loops = 0;
    for (const FactoryFile& file : FactoryContent()) {
        const std::vector<uint8_t> bytes = ReadBytes(FactoryPath(folder, file));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.bytes.begin(), file.bytes.end())) << file.name;
        presets += file.folder.empty();
        grooves += file.folder == "presetGrooves";
        loops += file.folder == "waveloops";
    }
    // Nine grooves for seven beat numbers, the six factory presets and the loop they play.
    EXPECT_EQ(grooves, 63u);
    EXPECT_EQ(presets, 6u);
    EXPECT_EQ(loops, 1u);
    EXPECT_TRUE(fs::is_directory(folder + "/userGrooves"));
    EXPECT_TRUE(fs::exists(folder + "/waveloops/drumloop.wav"));
}

TEST(PresetPath, TheUsersOwnFilesInTheDefaultFolderAreKept) {
    Sandbox sandbox;
    const std::string folder = sandbox.DefaultFolder();
    fs::create_directories(folder + "/presetGrooves");
    WriteBytes(folder + "/stutters.preset", "mine", 4);
    WriteBytes(folder + "/presetGrooves/swing1b16.gro", "my groove", 9);
    EXPECT_EQ(GetPresetPath(), folder);
    EXPECT_EQ(ReadText(folder + "/stutters.preset"), "mine");
    EXPECT_EQ(ReadText(folder + "/presetGrooves/swing1b16.gro"), "my groove");
    EXPECT_EQ(ReadBytes(folder + "/half-time.preset").size(), static_cast<size_t>(kRecordSize));
}

// When the default folder cannot be made (its parent is a file), or the stored
// folder has gone, the user is asked once; a cancel gives no folder and no
// second question for the rest of the session, and the info line's note comes once.
TEST(PresetPath, AsksOnlyWhenItMustAndACancelLastsTheSession) {
    struct Case {
        const char* what;
        bool storedGone;
        const char* answer;  // below the sandbox; "CANCEL" cancels, "a-file" cannot be a folder
        bool folder;
    };
    const Case cases[] = {
        {"no default folder, a chosen one", false, "chosen", true},
        {"no default folder, cancelled", false, "CANCEL", false},
        {"no default folder, a file chosen", false, "a-file/below", false},
        {"the stored folder gone, a new one chosen", true, "chosen", true},
        {"the stored folder gone, cancelled", true, "CANCEL", false},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        WriteBytes(sandbox.File("a-file"), "x", 1);
        const std::string gone = sandbox.File("gone");
        if (c.storedGone)
            sandbox.StoreSetting("PresetPath=" + gone + "\n");
        else
            platform::SetEnvironmentValue("XDG_DATA_HOME", sandbox.File("a-file"));
        const std::string answer = c.answer == std::string("CANCEL") ? c.answer : sandbox.File(c.answer);
        sandbox.Answer({answer});
        const std::optional<std::string> folder = GetPresetPath();
        EXPECT_EQ(sandbox.DialogCount(), 1) << c.what;
        if (c.storedGone) {
            EXPECT_NE(sandbox.Calls().find(gone), std::string::npos) << c.what;
        }
        if (c.folder) {
            EXPECT_EQ(folder, answer) << c.what;
            EXPECT_EQ(platform::ReadPresetPath(), answer) << c.what;
            EXPECT_TRUE(fs::exists(answer + "/waveloops/drumloop.wav")) << c.what;
            EXPECT_EQ(TakePresetFolderNote(), std::nullopt) << c.what;
        } else {
            EXPECT_EQ(folder, std::nullopt) << c.what;
            EXPECT_EQ(GetPresetPath(), std::nullopt) << c.what;
            EXPECT_EQ(sandbox.DialogCount(), 1) << c.what;
            EXPECT_NE(TakePresetFolderNote(), std::nullopt) << c.what;
            EXPECT_EQ(TakePresetFolderNote(), std::nullopt) << c.what;
        }
    }
}

// A host without a desktop cannot ask: the default folder serves when it can be
// made, else the session has none.
TEST(PresetPath, NobodyToAskGivesTheDefaultFolderOrNone) {
    {
        Sandbox sandbox;
        sandbox.WithoutDialogs();
        sandbox.StoreSetting("PresetPath=" + sandbox.File("gone") + "\n");
        EXPECT_EQ(GetPresetPath(), sandbox.DefaultFolder());
        EXPECT_EQ(platform::ReadPresetPath(), sandbox.DefaultFolder());
    }
    {
        Sandbox sandbox;
        sandbox.WithoutDialogs();
        WriteBytes(sandbox.File("a-file"), "x", 1);
        platform::SetEnvironmentValue("XDG_DATA_HOME", sandbox.File("a-file"));
        EXPECT_EQ(GetPresetPath(), std::nullopt);
        EXPECT_EQ(platform::ReadPresetPath(), std::nullopt);
    }
}

}  // namespace
}  // namespace zendrik::testing
