// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/system_error.h"

#include <windows.h>

namespace platform {

// Reads the error code before another call can replace it, asks Windows for its text and cuts the
// trailing line break; a code without a text yields just " (error N)".
std::string LastErrorText() {
    const DWORD code = GetLastError();
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message + " (error " + std::to_string(code) + ")";
}

}  // namespace platform
