#include "platform/windows/dialog_program.h"

#include <vector>

#include "platform/process.h"
#include "platform/windows/child_process.h"

namespace platform {

namespace {

std::string FilterArgument(const FileFilter& filter) {
    return "--file-filter=" + filter.description + " | " + filter.pattern;
}

// The first line of the answer; a confirmation without a path counts as none.
std::optional<std::string> AskForPath(const std::vector<std::string>& arguments) {
    std::optional<std::string> output = RunForOutput(arguments);
    if (!output) return std::nullopt;
    const std::string path = output->substr(0, output->find_first_of("\r\n"));
    if (path.empty()) return std::nullopt;
    return path;
}

// zenity starts inside a folder only when its name ends in a separator.
std::string AsFolder(const std::string& folder) {
    const bool ends = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return ends ? folder : folder + "\\";
}

}  // namespace

std::optional<std::string> DialogProgram() {
    std::optional<std::string> program = EnvironmentValue("ZENDRIK_DIALOG_PROGRAM");
    if (program && program->empty()) return std::nullopt;
    return program;
}

bool ProgramShowMessage(const std::string& program, const std::string& text) {
    return RunForOutput({program, "--info", "--no-markup", "--title=Zendrik", "--text=" + text}).has_value();
}

std::optional<std::string> ProgramBrowseForFolder(const std::string& program, const std::string& prompt,
                                                  const std::string& startFolder) {
    std::vector<std::string> arguments{program, "--file-selection", "--directory", "--title=" + prompt};
    if (!startFolder.empty()) arguments.push_back("--filename=" + AsFolder(startFolder));
    return AskForPath(arguments);
}

std::optional<std::string> ProgramChooseFileToOpen(const std::string& program, const std::string& startFolder,
                                                   const FileFilter& filter) {
    return AskForPath({program, "--file-selection", "--title=Zendrik", "--filename=" + AsFolder(startFolder),
                       FilterArgument(filter)});
}

std::optional<std::string> ProgramChooseFileToSave(const std::string& program, const std::string& defaultPath,
                                                   const FileFilter& filter) {
    return AskForPath({program, "--file-selection", "--save", "--confirm-overwrite", "--title=Zendrik",
                       "--filename=" + defaultPath, FilterArgument(filter)});
}

}  // namespace platform
