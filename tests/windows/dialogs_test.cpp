// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the Windows build when ZENDRIK_DIALOG_PROGRAM answers them, as
// the tests do: zenity's command line, the answer on standard output.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dialogs.h"
#include "tests/host/dialog_recorder.h"

namespace platform {
namespace {

using zhost::testing::DialogRecorder;

const FileFilter kWaves{"Wavefile (*.wav)", "*.wav"};
const FileFilter kGrooves{"Groovefiles", "*.gro"};

TEST(DialogProgram, MessageBoxSpeaksZenity) {
    const DialogRecorder dialogs;
    EXPECT_TRUE(DialogsAvailable());
    ShowMessage("Not a Zendrik Preset!");
    EXPECT_EQ(dialogs.Calls(), "--info\n--no-markup\n--title=Zendrik\n--text=Not a Zendrik Preset!\n----\n");
}

// Each dialog's command line, and the reply handed back as the chosen path.
TEST(DialogProgram, FolderAndOpenDialogsAnswerTheReply) {
    struct Row {
        const char* reply;
        std::function<std::optional<std::string>()> ask;
        const char* calls;
    };
    const Row rows[] = {
        // The folder browser starts inside its start folder.
        {"D:\\My Presets", [] { return BrowseForFolder("Zendrik! Please choose", "C:\\Users\\me"); },
         "--file-selection\n--directory\n--title=Zendrik! Please choose\n--filename=C:\\Users\\me\\\n----\n"},
        // Without a start folder it names none.
        {"E:\\", [] { return BrowseForFolder("Choose", ""); }, "--file-selection\n--directory\n--title=Choose\n----\n"},
        {"C:\\loops\\beat.wav", [] { return ChooseFileToOpen("C:\\loops\\", kWaves); },
         "--file-selection\n--title=Zendrik\n--filename=C:\\loops\\\n--file-filter=Wavefile (*.wav) | *.wav\n----\n"},
    };
    for (const Row& row : rows) {
        const DialogRecorder dialogs;
        dialogs.Reply(row.reply);
        EXPECT_EQ(row.ask(), row.reply);
        EXPECT_EQ(dialogs.Calls(), row.calls) << row.reply;
    }
}

TEST(DialogProgram, SaveDialogAddsTheExtensionOnlyWhenNoneIsGiven) {
    struct Row {
        const char* reply;
        const char* saved;
    };
    const Row rows[] = {
        {"C:\\grooves\\swing", "C:\\grooves\\swing.gro"},
        {"C:\\grooves\\swing.gro", "C:\\grooves\\swing.gro"},
        {"C:\\grooves\\swing.txt", "C:\\grooves\\swing.txt"},
        {"C:\\my.grooves\\swing", "C:\\my.grooves\\swing.gro"},  // a dot in a folder is no extension
    };
    for (const Row& row : rows) {
        const DialogRecorder dialogs;
        dialogs.Reply(row.reply);
        EXPECT_EQ(ChooseFileToSave("C:\\grooves\\1.gro", "gro", kGrooves), row.saved) << row.reply;
        EXPECT_EQ(dialogs.Calls(),
                  "--file-selection\n--save\n--confirm-overwrite\n--title=Zendrik\n"
                  "--filename=C:\\grooves\\1.gro\n--file-filter=Groovefiles | *.gro\n----\n");
    }
}

TEST(DialogProgram, CancelAndAnEmptyAnswerGiveNothing) {
    const DialogRecorder dialogs;
    dialogs.Reply("CANCEL");
    dialogs.Reply("");
    EXPECT_EQ(BrowseForFolder("Choose", "C:\\"), std::nullopt);
    EXPECT_EQ(ChooseFileToOpen("C:\\", kWaves), std::nullopt);                // confirmed, but no path
    EXPECT_EQ(ChooseFileToSave("C:\\x.gro", "gro", kGrooves), std::nullopt);  // no reply left
}

}  // namespace
}  // namespace platform
