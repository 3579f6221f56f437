// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines for child processes: quoted so that the C runtime of the child
// splits them back into exactly the arguments given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/process.h"
#include "platform/windows/child_process.h"
#include "platform/windows/command_line.h"

namespace platform {
namespace {

struct QuoteCase {
    const char* argument;
    const char* quoted;
};

TEST(CommandLine, QuotesOnlyWhatTheRuntimeWouldSplitOrUnescape) {
    const QuoteCase cases[] = {
        {"plain", "plain"},
        {"C:\\loops\\beat.wav", "C:\\loops\\beat.wav"},  // backslashes without quotes stay literal
        {"", "\"\""},                                    // an empty argument still counts
        {"two words", "\"two words\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\My Loops\\", "\"C:\\My Loops\\\\\""},  // a trailing backslash must not eat the quote
        {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},          // backslashes before a quote are doubled, plus one
        {"a\\\\b c", "\"a\\\\b c\""},                // backslashes elsewhere are not
        {"--text=Not a Zendrik Preset!", "\"--text=Not a Zendrik Preset!\""},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
}

TEST(CommandLine, JoinsQuotedArgumentsWithSpaces) {
    EXPECT_EQ(JoinCommandLine({"prog.exe", "--title=Zendrik", "a b", ""}), "prog.exe --title=Zendrik \"a b\" \"\"");
}

// The recorder program writes down what its runtime parsed from the command line.
class ChildArguments : public ::testing::Test {
protected:
    ChildArguments() {
        std::filesystem::create_directories(dir_);
        SetEnvironmentValue("ZENDRIK_DIALOG_LOG", log_.string());
    }
    ~ChildArguments() override {
        RemoveEnvironmentValue("ZENDRIK_DIALOG_LOG");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Logged() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("zendrik-args-" + std::to_string(CurrentProcessId()));
    std::filesystem::path log_ = dir_ / "calls.log";
};

TEST_F(ChildArguments, ArriveExactlyAsGiven) {
    const std::vector<std::string> arguments = {
        "plain",           "",
        "two words",       "tab\tinside",
        "quote\"inside",   "\"quoted\"",
        "C:\\My Loops\\",  "trailing\\\\",
        "back\\\\\"slash", "--text=Zendrik! Please locate Wave: a b.wav",
        "ümlaut",          "semi;colon&amp|pipe<in>out^caret%PATH%",
    };
    std::vector<std::string> command = {ZENDRIK_DIALOG_RECORDER};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(RunForOutput(command).has_value());
    std::string expected;
    for (const std::string& argument : arguments) expected += argument + "\n";
    EXPECT_EQ(Logged(), expected + "----\n");
}

TEST_F(ChildArguments, OutputIsTakenAndAFailedExitGivesNothing) {
    std::ofstream(dir_ / "replies.txt") << "C:\\chosen folder\nCANCEL\n";
    SetEnvironmentValue("ZENDRIK_DIALOG_REPLIES", (dir_ / "replies.txt").string());
    EXPECT_EQ(RunForOutput({ZENDRIK_DIALOG_RECORDER, "--file-selection"}), "C:\\chosen folder\r\n");
    EXPECT_EQ(RunForOutput({ZENDRIK_DIALOG_RECORDER, "--file-selection"}), std::nullopt);  // cancelled
    EXPECT_EQ(RunForOutput({ZENDRIK_DIALOG_RECORDER, "--file-selection"}), std::nullopt);  // none left
    RemoveEnvironmentValue("ZENDRIK_DIALOG_REPLIES");
}

TEST(ChildProcess, AProgramThatDoesNotExistGivesNothing) {
    EXPECT_EQ(RunForOutput({"zendrik-no-such-program.exe", "--info"}), std::nullopt);
}

}  // namespace
}  // namespace platform
