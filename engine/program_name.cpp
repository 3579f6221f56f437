// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program_name.h"

namespace zendrik {

bool IsProgramNameChar(char c) {
    return c == ' ' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string CleanProgramName(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (kept.size() == kMaxNameLength) break;
        // Leading is judged by what was kept, not by the input: in "# Kick" the '#' is dropped and
        // then the space too, giving "Kick". Later spaces stay, even at the end.
        if (!IsProgramNameChar(c) || (c == ' ' && kept.empty())) continue;
        kept += c;
    }
    return kept;
}

}  // namespace zendrik
