// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs answered by the program that ZENDRIK_DIALOG_PROGRAM names, spoken to
// with zenity's command line, as on Linux: tests answer dialogs through it.
#pragma once

#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace platform {

// The program's path; nothing when the variable is unset or empty.
std::optional<std::string> DialogProgram();

// False when the program could not run or did not succeed.
bool ProgramShowMessage(const std::string& program, const std::string& text);
std::optional<std::string> ProgramBrowseForFolder(const std::string& program, const std::string& prompt,
                                                  const std::string& startFolder);
std::optional<std::string> ProgramChooseFileToOpen(const std::string& program, const std::string& startFolder,
                                                   const FileFilter& filter);
std::optional<std::string> ProgramChooseFileToSave(const std::string& program, const std::string& defaultPath,
                                                   const FileFilter& filter);

}  // namespace platform
