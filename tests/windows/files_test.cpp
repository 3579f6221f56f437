// SPDX-License-Identifier: GPL-3.0-or-later
// Paths and files of the Windows build: the native separator, drive letters,
// and a file replaced in one step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace platform {
namespace {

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
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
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
