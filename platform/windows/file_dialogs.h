// SPDX-License-Identifier: GPL-3.0-or-later
// The system's open and save dialogs (comdlg32).
#pragma once

#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace platform {

std::optional<std::string> SystemChooseFileToOpen(const std::string& startFolder, const FileFilter& filter);
std::optional<std::string> SystemChooseFileToSave(const std::string& defaultPath, const std::string& extension,
                                                  const FileFilter& filter);

}  // namespace platform
