// GetPresetPath: asked for while no folder is stored, and never endless when
// nobody can answer (Linux's settings file: settings_file_test.cpp).
#include "persist/preset_folder.h"

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

TEST(PresetPath, AStoredFolderIsTakenWithoutAsking) {
    Sandbox sandbox;
    const std::string folder = sandbox.PresetFolder();
    EXPECT_EQ(GetPresetPath(), folder);
    EXPECT_EQ(sandbox.DialogCount(), 0);
}

TEST(PresetPath, NobodyToAskGivesTheDefaultFolder) {
    Sandbox sandbox;
    sandbox.WithoutDialogs();
    EXPECT_EQ(GetPresetPath(), sandbox.DefaultFolder());
    EXPECT_TRUE(fs::is_directory(sandbox.DefaultFolder()));
    EXPECT_EQ(platform::ReadPresetPath(), sandbox.DefaultFolder());
}

// The folder dialog's answers in turn, and the folder that GetPresetPath ends at
// and stores. Names are below the test's sandbox, where "a-file" is a file.
TEST(PresetPath, AsksUntilAnAnswerCanBeAFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        const char* folder;  // null: the default folder
        int dialogs;
    };
    const Case cases[] = {
        {"a typed new folder is created", {"new/presets"}, "new/presets", 1},
        {"cancelling asks again", {"CANCEL", "CANCEL", "chosen"}, "chosen", 3},
        {"a file, or a folder below one, is asked again", {"a-file", "a-file/below", "chosen"}, "chosen", 3},
        {"a dialog that never answers ends at the default folder", {}, nullptr, 10},
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        WriteBytes(sandbox.File("a-file"), "x", 1);
        std::vector<std::string> answers;
        for (const std::string& answer : c.answers) answers.push_back(answer == "CANCEL" ? answer : sandbox.File(answer));
        sandbox.Answer(answers);
        const std::string folder = c.folder ? sandbox.File(c.folder) : sandbox.DefaultFolder();
        EXPECT_EQ(GetPresetPath(), folder) << c.what;
        EXPECT_TRUE(fs::is_directory(folder)) << c.what;
        EXPECT_EQ(platform::ReadPresetPath(), folder) << c.what;
        EXPECT_EQ(sandbox.DialogCount(), c.dialogs) << c.what;
    }
}

}  // namespace
}  // namespace zendrik::testing
