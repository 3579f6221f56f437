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

TEST(PresetPath, ATypedNewFolderIsCreated) {
    Sandbox sandbox;
    const std::string typed = sandbox.File("new/presets");
    sandbox.Answer({typed});
    EXPECT_EQ(GetPresetPath(), typed);
    EXPECT_TRUE(fs::is_directory(typed));
}

TEST(PresetPath, CancellingAsksAgain) {
    Sandbox sandbox;
    const std::string chosen = sandbox.File("chosen");
    sandbox.Answer({"CANCEL", "CANCEL", chosen});
    EXPECT_EQ(GetPresetPath(), chosen);
    EXPECT_EQ(sandbox.DialogCount(), 3);
}

TEST(PresetPath, NobodyToAskGivesTheDefaultFolder) {
    Sandbox sandbox;
    sandbox.WithoutDialogs();
    EXPECT_EQ(GetPresetPath(), sandbox.DefaultFolder());
    EXPECT_TRUE(fs::is_directory(sandbox.DefaultFolder()));
    EXPECT_EQ(platform::ReadPresetPath(), sandbox.DefaultFolder());
}

TEST(PresetPath, ADialogThatNeverAnswersEndsAtTheDefaultFolder) {
    Sandbox sandbox;
    EXPECT_EQ(GetPresetPath(), sandbox.DefaultFolder());
    EXPECT_EQ(sandbox.DialogCount(), 10);
}

TEST(PresetPath, AnAnswerThatCannotBeAFolderIsAskedAgain) {
    Sandbox sandbox;
    const std::string file = sandbox.File("a-file");
    WriteBytes(file, "x", 1);
    const std::string chosen = sandbox.File("chosen");
    sandbox.Answer({file, file + "/below", chosen});
    EXPECT_EQ(GetPresetPath(), chosen);
    EXPECT_EQ(sandbox.DialogCount(), 3);
}

}  // namespace
}  // namespace zendrik::testing
