// SPDX-License-Identifier: GPL-3.0-or-later
// The one setting in the registry, checked with the system's own reg.exe.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/settings.h"
#include "tests/windows/registry_tool.h"

namespace platform {
namespace {

using zendrik::windows_testing::kZendrikKey;
using zendrik::windows_testing::Reg;

// Checks both directions of the setting: a path written by WritePresetPath is inspected with Reg,
// and a value added with Reg is read back through ReadPresetPath. The fixture tests begin with no
// PresetPath stored, whatever the user had before. The editor scale is a separate value under the
// same key, fed through Reg alone because other programs write it.
class PresetPathSetting : public ::testing::Test {
private:
    // GoogleTest builds a new fixture for each test, so the value is saved and deleted before the
    // body runs. As a member, it is also restored when a failed ASSERT leaves the body early.
    zendrik::windows_testing::SavedPresetPath saved_;
};

TEST_F(PresetPathSetting, IsMissingUntilWritten) { EXPECT_EQ(ReadPresetPath(), std::nullopt); }

TEST_F(PresetPathSetting, IsAStringValueUnderTheCurrentUsersKey) {
    ASSERT_TRUE(WritePresetPath("D:\\Zendrik Presets"));
    const std::optional<std::string> listed = Reg({"query", kZendrikKey, "/v", "PresetPath"});
    // Stops here when reg.exe fails, since the lines below dereference the result.
    ASSERT_TRUE(listed);
    EXPECT_NE(listed->find("PresetPath"), std::string::npos) << *listed;
    EXPECT_NE(listed->find("REG_SZ"), std::string::npos) << *listed;
    EXPECT_NE(listed->find("D:\\Zendrik Presets"), std::string::npos) << *listed;
}

// The last path holds the UTF-8 bytes of ü, so text outside ASCII must survive the round trip too.
// Its hex escape ends before the r, which is no hex digit.
TEST_F(PresetPathSetting, KeepsEveryPathAsWritten) {
    // No backslash is added or removed; a drive root keeps its one.
    for (const char* path : {"C:\\Users\\me\\Zendrik", "E:\\", "C:\\with space\\and.dot\\", "\\\\server\\share\\beats",
                             "C:\\d\xC3\xBCrum"}) {
        ASSERT_TRUE(WritePresetPath(path)) << path;
        EXPECT_EQ(ReadPresetPath(), path);
    }
}

TEST_F(PresetPathSetting, ReplacesTheStoredValue) {
    ASSERT_TRUE(WritePresetPath("C:\\first"));
    ASSERT_TRUE(WritePresetPath("C:\\second"));
    EXPECT_EQ(ReadPresetPath(), "C:\\second");
}

TEST_F(PresetPathSetting, ReadsAValueOtherProgramsWrote) {
    ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "PresetPath", "/t", "REG_SZ", "/d", "C:\\from reg", "/f"}));
    EXPECT_EQ(ReadPresetPath(), "C:\\from reg");
    // An expandable string is taken as it is, unexpanded, like a plain string.
    ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "PresetPath", "/t", "REG_EXPAND_SZ", "/d", "%APPDATA%\\Beats", "/f"}));
    // With /f, reg.exe replaces the earlier value and its type without asking, so one name can
    // serve all three cases.
    EXPECT_EQ(ReadPresetPath(), "%APPDATA%\\Beats");
    // A number is no path.
    ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "PresetPath", "/t", "REG_DWORD", "/d", "7", "/f"}));
    EXPECT_EQ(ReadPresetPath(), std::nullopt);
}

// The editor's scale, a value other programs write: a number or its digits.
TEST(EditorScaleSetting, IsOneOrTwoAsANumberOrAStringAndNothingElse) {
    const struct {
        const char* type;
        const char* data;
        std::optional<int> scale;
    } cases[] = {
        {"REG_DWORD", "2", 2},
        {"REG_DWORD", "1", 1},
        {"REG_SZ", "2", 2},
        {"REG_SZ", "1", 1},
        {"REG_DWORD", "3", std::nullopt},
        {"REG_SZ", "2.0", std::nullopt},
        {"REG_SZ", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Overwrites the row before, so each row is judged on its own type and data.
        ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "EditorScale", "/t", c.type, "/d", c.data, "/f"}));
        EXPECT_EQ(ReadEditorScale(), c.scale) << c.type << " " << c.data;
    }
    // The loop leaves a value behind, so this delete must succeed; the read after it covers the
    // missing value.
    ASSERT_TRUE(Reg({"delete", kZendrikKey, "/v", "EditorScale", "/f"}));
    EXPECT_EQ(ReadEditorScale(), std::nullopt);
}

TEST(DefaultPresetFolder, IsZendrikInTheRoamingApplicationData) {
    const std::string folder = DefaultPresetFolder();
    // Guards the substr below, which throws when its start lies beyond the end of the string.
    ASSERT_GE(folder.size(), 3u);
    EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
    EXPECT_TRUE(folder.ends_with("\\Zendrik")) << folder;
    EXPECT_NE(folder.find("Roaming"), std::string::npos) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace platform
