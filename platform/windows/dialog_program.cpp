// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/dialog_program.h"

#include <vector>

#include "platform/process.h"
#include "platform/windows/child_process.h"
#include "platform/zenity_arguments.h"

namespace platform {

namespace {

// The first line of the answer; a confirmation without a path counts as none.
std::optional<std::string> AskForPath(const std::string& program, std::vector<std::string> arguments) {
    // The program's path takes the first place, as argument zero of the child's command line.
    arguments.insert(arguments.begin(), program);
    std::optional<std::string> output = RunForOutput(arguments);
    if (!output) return std::nullopt;
    // An answer "C:\Sets\r\n" becomes "C:\Sets". Without a line end the search gives npos, and
    // substr then takes the whole output.
    const std::string path = output->substr(0, output->find_first_of("\r\n"));
    if (path.empty()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> DialogProgram() {
    std::optional<std::string> program = EnvironmentValue("ZENDRIK_DIALOG_PROGRAM");
    // A variable that is set but empty counts as unset, so the callers turn to the system's
    // dialogs.
    if (program && program->empty()) return std::nullopt;
    return program;
}

// Only the exit status counts: a program that prints nothing but exits with 0 has shown the
// message, because an empty output is still a value.
bool ProgramShowMessage(const std::string& program, const std::string& text) {
    std::vector<std::string> arguments = zenity::Message(text);
    arguments.insert(arguments.begin(), program);
    return RunForOutput(arguments).has_value();
}

// Nothing is returned alike for a program that could not start, one that exits with another status
// than 0, and an empty answer.
std::optional<std::string> ProgramBrowseForFolder(const std::string& program, const std::string& prompt,
                                                  const std::string& startFolder) {
    return AskForPath(program, zenity::Folder(prompt, startFolder, '\\'));
}

std::optional<std::string> ProgramChooseFileToOpen(const std::string& program, const std::string& startFolder,
                                                   const FileFilter& filter) {
    return AskForPath(program, zenity::OpenFile(startFolder, filter, '\\'));
}

// The path comes back as the program printed it; ChooseFileToSave adds a missing extension
// afterwards.
std::optional<std::string> ProgramChooseFileToSave(const std::string& program, const std::string& defaultPath,
                                                   const FileFilter& filter) {
    return AskForPath(program, zenity::SaveFile(defaultPath, filter));
}

}  // namespace platform
