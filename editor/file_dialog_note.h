// SPDX-License-Identifier: GPL-3.0-or-later
// Without zenity or kdialog a file dialog cannot appear: the info line says so
// instead of nothing happening.
#pragma once

#include "editor/panel_context.h"

namespace zendrik {

inline constexpr const char* kNoFileDialogNote =
    "Choosing files needs zenity or kdialog, and neither is installed. Drop a WAV file on the editor to load a loop.";

// [ui] True when a file dialog can be shown; otherwise the note is in the info line.
bool CanChooseFiles(FormServices& form);

}  // namespace zendrik
