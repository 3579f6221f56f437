// The one setting in the registry, checked with the system's own reg.exe, and
// the files and paths of the Windows build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "tests/windows/registry_tool.h"

namespace platform {
namespace {

using zendrik::windows_testing::kZendrikKey;
using zendrik::windows_testing::Reg;

class PresetPathSetting : public ::testing::Test {
private:
    zendrik::windows_testing::SavedPresetPath saved_;
};

TEST_F(PresetPathSetting, IsMissingUntilWritten) { EXPECT_EQ(ReadPresetPath(), std::nullopt); }

TEST_F(PresetPathSetting, IsAStringValueUnderTheCurrentUsersKey) {
    ASSERT_TRUE(WritePresetPath("D:\\Zendrik Presets"));
    const std::optional<std::string> listed = Reg({"query", kZendrikKey, "/v", "PresetPath"});
    ASSERT_TRUE(listed);
    EXPECT_NE(listed->find("PresetPath"), std::string::npos) << *listed;
    EXPECT_NE(listed->find("REG_SZ"), std::string::npos) << *listed;
    EXPECT_NE(listed->find("D:\\Zendrik Presets"), std::string::npos) << *listed;
}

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
    // An expandable string is taken as it is, as the registry class of the specification's tool does.
    ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "PresetPath", "/t", "REG_EXPAND_SZ", "/d", "%APPDATA%\\Beats", "/f"}));
    EXPECT_EQ(ReadPresetPath(), "%APPDATA%\\Beats");
    // A number is no path.
    ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "PresetPath", "/t", "REG_DWORD", "/d", "7", "/f"}));
    EXPECT_EQ(ReadPresetPath(), std::nullopt);
}

TEST(DefaultPresetFolder, IsZendrikInTheRoamingApplicationData) {
    const std::string folder = DefaultPresetFolder();
    ASSERT_GE(folder.size(), 3u);
    EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
    EXPECT_TRUE(folder.ends_with("\\Zendrik")) << folder;
    EXPECT_NE(folder.find("Roaming"), std::string::npos) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(Paths, UseTheNativeSeparatorAndTheSystemDrive) {
    EXPECT_EQ(JoinPath("C:\\Presets", "waveloops"), "C:\\Presets\\waveloops");
    EXPECT_EQ(JoinPath("D:\\", "waveloops"), "D:\\\\waveloops");  // harmless, as the file system accepts it
    const std::string root = FileSystemRoot();
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.substr(1), ":\\");
    EXPECT_TRUE(std::filesystem::is_directory(root));
}

class AtomicFile : public ::testing::Test {
protected:
    AtomicFile() { std::filesystem::create_directories(dir_); }
    ~AtomicFile() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        return names;
    }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "zendrik-atomic-test";
};

TEST_F(AtomicFile, ReplacesAFileWithBinaryBytesAndLeavesNothingElse) {
    const std::string path = (dir_ / "preset").string();
    ASSERT_EQ(path.substr(1, 2), ":\\");  // a drive-letter path, as Windows hosts give them
    std::ofstream(path) << "old contents";
    const std::string bytes("\r\n\x1A\0\n\xFF", 6);  // no text-mode translation, no end-of-file mark
    ASSERT_TRUE(WriteFileAtomically(path, bytes.data(), bytes.size()));
    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{"preset"});
}

TEST_F(AtomicFile, FailsIntoAMissingFolderAndCreatesNothing) {
    const std::string path = (dir_ / "missing" / "preset").string();
    EXPECT_FALSE(WriteFileAtomically(path, "x", 1));
    EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace platform
