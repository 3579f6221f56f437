// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/command_line.h"

namespace platform {

namespace {

bool NeedsQuotes(const std::string& argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

}  // namespace

// Backslashes are literal except in a run that ends at a quote, where each pair
// stands for one backslash; the closing quote counts as such a quote.
std::string QuoteArgument(const std::string& argument) {
    if (!NeedsQuotes(argument)) return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        const size_t copies = c == '"' ? 2 * backslashes + 1 : backslashes;
        quoted.append(copies, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += QuoteArgument(argument);
    }
    return line;
}

}  // namespace platform
