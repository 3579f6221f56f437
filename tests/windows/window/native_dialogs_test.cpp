// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own dialogs, as the plug-in shows them on a screen when no
// dialog program stands in for them: a person reads and confirms each one.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dialogs.h"
#include "platform/process.h"
#include "tests/host/wav_fixture.h"
#include "tests/windows/support/dialog_answerer.h"

namespace platform {
namespace {

using platform::testing::DialogAnswerer;

// Shows the system's real message box, folder browser, open dialog and save dialog, with a
// DialogAnswerer in the place of the person. The fixture first removes the environment value that
// would put a dialog program in their place. Each answerer is created before the call that shows
// the dialog, because that call returns only with the dialog's result; the texts it saw are read
// afterwards.
class NativeDialogs : public ::testing::Test {
protected:
    NativeDialogs() { RemoveEnvironmentValue("ZENDRIK_DIALOG_PROGRAM"); }

    zhost::testing::TempFolder temp;
    std::string folder = temp.File("");
};

TEST_F(NativeDialogs, AreThereOnAScreen) { EXPECT_TRUE(DialogsAvailable()); }

TEST_F(NativeDialogs, TheMessageBoxShowsItsTextAndWritesNothingElse) {
    DialogAnswerer person;
    ::testing::internal::CaptureStderr();
    ShowMessage("Not a Zendrik Preset!");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string texts = person.Texts();
    // The line break matters: the message also contains "Zendrik", but followed by a space, so it
    // cannot satisfy this check.
    EXPECT_NE(texts.find("Zendrik\n"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Not a Zendrik Preset!\n"), std::string::npos) << texts;
}

TEST_F(NativeDialogs, TheFolderBrowserShowsThePromptAndStartsAtTheFolder) {
    const std::string start = folder.substr(0, folder.size() - 1);  // without the separator
    // Passes only the last part of the path, so C:\a\b would give "b".
    auto person = DialogAnswerer::OnceSelected(start.substr(start.find_last_of('\\') + 1));
    EXPECT_EQ(BrowseForFolder("Zendrik! Please choose the folder for presets and grooves", start), start);
    const std::string texts = person.Texts();
    EXPECT_NE(texts.find("Zendrik! Please choose the folder for presets and grooves\n"), std::string::npos) << texts;
}

TEST_F(NativeDialogs, TheOpenDialogGivesTheChosenFile) {
    const std::string wave = temp.File("beat.wav");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog opens.
    std::ofstream(wave) << "RIFF";
    DialogAnswerer person(wave);
    EXPECT_EQ(ChooseFileToOpen(folder, {"Wavefile (*.wav)", "*.wav"}), wave);
}

TEST_F(NativeDialogs, TheSaveDialogAddsTheExtensionToATypedName) {
    DialogAnswerer person(temp.File("swing"));
    EXPECT_EQ(ChooseFileToSave(temp.File("1.gro"), "gro", {"Groovefiles", "*.gro"}), temp.File("swing.gro"));
}

}  // namespace
}  // namespace platform
