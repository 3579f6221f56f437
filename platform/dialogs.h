// The modal message box and file dialogs. Never called on the audio thread.
#pragma once

#include <string>

namespace platform {

void ShowMessage(const std::string& text);

}  // namespace platform
