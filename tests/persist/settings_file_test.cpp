// SPDX-License-Identifier: GPL-3.0-or-later
// Linux's settings file: one line in the config folder, replaced whole.
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

TEST(Settings, OneLineInTheConfigFolderReplacedWhole) {
    Sandbox sandbox;
    // With no settings file the answer is nullopt, which differs from a stored empty path.
    EXPECT_EQ(platform::ReadPresetPath(), std::nullopt);
    ASSERT_TRUE(platform::WritePresetPath("/music/my presets"));
    EXPECT_EQ(ReadText(sandbox.SettingsFile()), "PresetPath=/music/my presets\n");
    ASSERT_TRUE(platform::WritePresetPath("/other"));
    EXPECT_EQ(platform::ReadPresetPath(), "/other");
    // The listing includes hidden files, so a temporary file left over from replacing the setting
    // would fail here.
    EXPECT_EQ(FolderEntries(sandbox.File("config/Orvanek")), std::vector<std::string>{"Zendrik.conf"});
    // A refused value returns false and must leave the earlier one in place.
    EXPECT_FALSE(platform::WritePresetPath("/two\nlines"));
    EXPECT_EQ(platform::ReadPresetPath(), "/other");
}

TEST(Settings, ReadingFindsTheValueOrNothing) {
    // The key must match in case, may follow other lines and needs no line break after its value.
    // An empty value is still a value. The garbage text is given its length, 3 + 7 + 1 = 11,
    // because it starts with a zero byte that would otherwise end it.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"PresetPath=/p\n", "/p"},
        {"# note\nOther=1\nPresetPath=/p q\n", "/p q"},
        {"PresetPath=", ""},
        {"", std::nullopt},
        {std::string("\x00\xff\x13garbage\n", 11), std::nullopt},
        {"presetpath=/p\n", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        Sandbox sandbox;
        sandbox.StoreSetting(text);
        EXPECT_EQ(platform::ReadPresetPath(), value) << text;
    }
}

TEST(Settings, TheEditorScaleIsOneOrTwoOrNothing) {
    // The whole value has to be 1 or 2: "2x" is not read as 2, and 3 gives nothing rather than the
    // nearest scale.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"EditorScale=2\n", 2},
        {"PresetPath=/p\nEditorScale=1\n", 1},
        {"EditorScale=3\n", std::nullopt},
        {"EditorScale=2x\n", std::nullopt},
        {"EditorScale=\n", std::nullopt},
        {"editorscale=2\n", std::nullopt},
        {"PresetPath=/p\n", std::nullopt},
    };
    for (const auto& [text, scale] : cases) {
        Sandbox sandbox;
        sandbox.StoreSetting(text);
        EXPECT_EQ(platform::ReadEditorScale(), scale) << text;
    }
}

TEST(Settings, StoringThePresetPathKeepsTheOtherSettings) {
    Sandbox sandbox;
    sandbox.StoreSetting("EditorScale=2\nPresetPath=/old\n");
    ASSERT_TRUE(platform::WritePresetPath("/new"));
    // The old path line is replaced, not joined by a second one, and the new line comes first even
    // though the scale stood before it.
    EXPECT_EQ(ReadText(sandbox.SettingsFile()), "PresetPath=/new\nEditorScale=2\n");
    EXPECT_EQ(platform::ReadEditorScale(), 2);
}

TEST(Settings, WithoutXdgVariablesTheHomeFoldersServe) {
    Sandbox sandbox;
    // The sandbox restores the XDG variables but not HOME, so the test puts that back itself. The
    // checks in between are EXPECTs, since a failing ASSERT would leave the test before the last
    // line.
    const std::optional<std::string> savedHome = platform::EnvironmentValue("HOME");
    platform::SetEnvironmentValue("HOME", sandbox.File("home"));
    platform::RemoveEnvironmentValue("XDG_CONFIG_HOME");
    // The XDG rules allow only absolute paths, so a relative one counts as unset and HOME decides.
    platform::SetEnvironmentValue("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_TRUE(platform::WritePresetPath("/p"));
    EXPECT_EQ(ReadText(sandbox.File("home/.config/Orvanek/Zendrik.conf")), "PresetPath=/p\n");
    EXPECT_EQ(platform::DefaultPresetFolder(), sandbox.File("home/.local/share/Zendrik"));
    // Asking for the default folder also creates it, parents included, as nothing under this home
    // existed before.
    EXPECT_TRUE(fs::is_directory(sandbox.File("home/.local/share/Zendrik")));
    platform::SetEnvironmentValue("HOME", savedHome.value_or(""));
}

}  // namespace
}  // namespace zendrik::testing
