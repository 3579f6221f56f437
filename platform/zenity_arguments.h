// SPDX-License-Identifier: GPL-3.0-or-later
// zenity's command line, which every dialog program we start speaks (zenity
// itself, and the program named by ZENDRIK_DIALOG_PROGRAM): the arguments
// after the program's name.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform::zenity {

std::vector<std::string> Message(const std::string& text);
// separator: the system's folder separator, which zenity needs behind a start folder.
std::vector<std::string> Folder(const std::string& prompt, const std::string& startFolder, char separator);
std::vector<std::string> OpenFile(const std::string& startFolder, const FileFilter& filter, char separator);
std::vector<std::string> SaveFile(const std::string& defaultPath, const FileFilter& filter);

}  // namespace platform::zenity
