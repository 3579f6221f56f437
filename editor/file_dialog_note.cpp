// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/file_dialog_note.h"

#include "platform/dialogs.h"

namespace zendrik {

// Asks the platform whether dialogs exist, and writes the note only when they do not.
bool CanChooseFiles(FormServices& form) {
    if (platform::DialogsAvailable()) return true;
    form.ShowNote(kNoFileDialogNote);
    return false;
}

}  // namespace zendrik
