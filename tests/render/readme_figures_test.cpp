// SPDX-License-Identifier: GPL-3.0-or-later
// The README shows what the demo and the slicer print; these are the figures
// the built tools print today.
#include <filesystem>
#include <sstream>
#include <vector>

#include "tests/render/render_fixture.h"

namespace zrender::testing {
namespace {

const std::string kReadme = ReadText(std::string(ZENDRIK_SOURCE_DIR) + "/README.md");

// Every line but the first (which names a file of this run), as the README
// shows it in a code block.
void ExpectShownFromSecondLine(const std::string& printed) {
    std::istringstream lines(printed);
    std::string line;
    std::getline(lines, line);
    int shown = 0;
    while (std::getline(lines, line)) {
        EXPECT_NE(kReadme.find("\n    " + line + "\n"), std::string::npos) << "the README lacks: " << line;
        ++shown;
    }
    EXPECT_GT(shown, 0) << printed;
}

TEST(ReadmeFigures, TheDemosSummary) {
    const ScratchFolder folder;
    const Outcome o =
        RunTool({"--preset", (kExamples / "demo.preset").string(), "--loop", (kExamples / "drumloop.wav").string(),
                 "--midi", (kExamples / "demo.mid").string(), "--out", folder.File("demo.wav")});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    ExpectShownFromSecondLine(o.out);
}

TEST(ReadmeFigures, TheSlicersSummaryOfTheExampleLoop) {
    const ScratchFolder folder;
    std::filesystem::copy_file(kExamples / "drumloop.wav", folder.File("myloop.wav"));
    const std::string slicer = (std::filesystem::path(kTool).parent_path() / "zendrik-slice").string();
    if (!std::filesystem::exists(slicer)) GTEST_SKIP() << "zendrik-slice is not built";
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const Outcome o = RunProgram(slicer, {"myloop.wav"});
    std::filesystem::current_path(here);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(kReadme.find("\n    " + o.out.substr(0, o.out.find('\n')) + "\n"), std::string::npos) << o.out;
    ExpectShownFromSecondLine(o.out);
}

// The commands of "From a loop to a playable preset", typed one after the other
// as written, in a folder that holds the loop and the build, with a home of its own.
TEST(ReadmeFigures, FromALoopToAPlayablePresetWorksAsTyped) {
    const std::filesystem::path build = std::filesystem::path(kTool).parent_path();
    if (!std::filesystem::exists(build / "zendrik-slice")) GTEST_SKIP() << "zendrik-slice is not built";
    const size_t from = kReadme.find("\n## From a loop to a playable preset\n");
    const size_t to = kReadme.find("\n## ", from + 1);
    ASSERT_NE(from, std::string::npos);
    std::istringstream section(kReadme.substr(from, to - from));
    std::vector<std::string> commands;
    for (std::string line; std::getline(section, line);) {
        // The README's command blocks are fenced, so a command starts its line.
        if (line.rfind("build/zendrik-", 0) == 0 && line.find("myloop") != std::string::npos) {
            commands.push_back(line);
        }
    }
    ASSERT_EQ(commands.size(), 3u) << "slice, slice with a preset, render";
    const ScratchFolder folder;
    std::filesystem::create_directories(folder.File("home"));
    std::filesystem::copy_file(kExamples / "drumloop.wav", folder.File("myloop.wav"));
    std::filesystem::create_directory_symlink(build, folder.File("build"));
    for (const std::string& command : commands) {
        const Outcome o = RunProgram("sh", {"-c", "cd " + ShellQuoted(folder.path().string()) + " && " + command},
                                     "HOME=" + ShellQuoted(folder.File("home")));
        EXPECT_EQ(o.exitCode, 0) << command << "\n" << o.out << o.err;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.File("myloop-c1.wav")));
}

}  // namespace
}  // namespace zrender::testing
