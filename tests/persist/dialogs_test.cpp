// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs as the dialog program sees them: one argument vector in zenity's
// command line, the answer read from its standard output.
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include "platform/paths.h"

#include "tests/persist/sandbox.h"

namespace zendrik::testing {
namespace {

// Checks what each dialog call puts on the dialog program's command line and what it makes of the
// answer. A test queues answers in the sandbox first, then compares the recorded calls or the
// returned optional, which is empty when nothing was chosen. The last two tests take away the
// dialogs or their program and expect messages on standard error. The function here rebuilds a
// recorded call: one argument to a line, closed by a line of dashes.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text + "----\n";
}

TEST(Dialogs, EachDialogIsOneArgumentVectorInZenitysCommandLine) {
    Sandbox sandbox;
    // Three answers serve four dialogs, because a message takes none.
    sandbox.Answer({"/loops", "/grooves/a.gro", "/grooves/b.gro"});
    platform::ShowMessage("two\nlines");
    EXPECT_EQ(platform::BrowseForFolder("Pick one", "/start"), "/loops");
    EXPECT_EQ(platform::ChooseFileToOpen("/grooves", {"Groovefile (*.gro)", "*.gro"}), "/grooves/a.gro");
    EXPECT_EQ(platform::ChooseFileToSave("/grooves/x.gro", "gro", {"Groovefiles", "*.gro"}), "/grooves/b.gro");
    // The message is one argument with a line break in it, so the record shows it as two lines,
    // "--text=two" and "lines".
    EXPECT_EQ(sandbox.Calls(),
              Joined({"--info", "--no-markup", "--title=Zendrik", "--text=two", "lines"}) +
                  Joined({"--file-selection", "--directory", "--title=Pick one",
                          "--filename=" + platform::JoinPath("/start", "")}) +
                  Joined({"--file-selection", "--title=Zendrik", "--filename=" + platform::JoinPath("/grooves", ""),
                          "--file-filter=Groovefile (*.gro) | *.gro"}) +
                  Joined({"--file-selection", "--save", "--confirm-overwrite", "--title=Zendrik",
                          "--filename=/grooves/x.gro", "--file-filter=Groovefiles | *.gro"}));
}

TEST(Dialogs, TextsThatLookLikeShellCommandsStayText) {
    Sandbox sandbox;
    const std::string marker = sandbox.File("touched");
    // Command substitution, quotes, a pipe and a redirection: if a shell ever read this text, the
    // marker file would appear.
    const std::string text = "$(touch " + marker + "); `touch " + marker + "` ' \" | > " + marker;
    platform::ShowMessage(text);
    EXPECT_FALSE(platform::BrowseForFolder(text, text));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_NE(sandbox.Calls().find("--text=" + text + "\n"), std::string::npos);
    EXPECT_NE(sandbox.Calls().find("--title=" + text + "\n"), std::string::npos);
}

TEST(Dialogs, AnswersAndCancels) {
    struct Case {
        std::string answer;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"/a folder/with spaces", "/a folder/with spaces"},
        {"CANCEL", std::nullopt},
        {"", std::nullopt},  // confirmed with nothing chosen
    };
    for (const Case& c : cases) {
        Sandbox sandbox;
        sandbox.Answer({c.answer});
        EXPECT_EQ(platform::BrowseForFolder("?", "/"), c.chosen) << c.answer;
    }
}

TEST(Dialogs, SavingAddsTheExtensionOnlyWhenTheNameHasNone) {
    // Only a dot in the file name itself counts, so /g.d/mine still gets its extension, and a
    // different extension such as .txt is kept, not replaced.
    const std::pair<std::string, std::string> cases[] = {
        {"/g/mine", "/g/mine.gro"},
        {"/g/mine.gro", "/g/mine.gro"},
        {"/g/mine.txt", "/g/mine.txt"},
        {"/g.d/mine", "/g.d/mine.gro"},
    };
    for (const auto& [answer, saved] : cases) {
        Sandbox sandbox;
        sandbox.Answer({answer});
        EXPECT_EQ(platform::ChooseFileToSave("/g/x.gro", "gro", {"Groovefiles", "*.gro"}), saved) << answer;
    }
}

TEST(Dialogs, WithoutProgramOrDisplayNothingCanBeAsked) {
    Sandbox sandbox;
    sandbox.WithoutDialogs();
    EXPECT_FALSE(platform::DialogsAvailable());
    EXPECT_FALSE(platform::BrowseForFolder("?", "/"));
    EXPECT_FALSE(platform::ChooseFileToOpen("/", {"Wave", "*.wav"}));
    EXPECT_FALSE(platform::ChooseFileToSave("/x.gro", "gro", {"Groovefiles", "*.gro"}));
    ::testing::internal::CaptureStderr();
    // With no dialog to show it, the message goes to standard error behind the program's name.
    platform::ShowMessage("nobody to tell");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zendrik: nobody to tell\n");
}

TEST(Dialogs, AProgramThatCannotBeStartedCountsAsCancelled) {
    Sandbox sandbox;
    platform::SetEnvironmentValue("ZENDRIK_DIALOG_PROGRAM", sandbox.File("no-such-program"));
    // Availability does not tell whether the program can be started. That comes out only when a
    // dialog is opened, and then a question counts as cancelled while a message still reaches
    // standard error.
    EXPECT_TRUE(platform::DialogsAvailable());
    EXPECT_FALSE(platform::BrowseForFolder("?", "/"));
    ::testing::internal::CaptureStderr();
    platform::ShowMessage("still told");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zendrik: still told\n");
}

}  // namespace
}  // namespace zendrik::testing
