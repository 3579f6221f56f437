// SPDX-License-Identifier: GPL-3.0-or-later
// The values of command-line options as the tools read them: numbers within
// their range, with messages that quote what was given.
#pragma once

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

namespace ztools {

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

template <class T>
std::string Shown(T value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Throws Error naming the option when the text is no number of type T from low to high.
template <class Error, class T>
T NumberIn(const std::string& option, const std::string& text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(static_cast<double>(value))) {
        throw Error(option + " " + Quoted(text) + " is not a number");
    }
    if (value < low || value > high) {
        throw Error(option + " " + text + " is outside " + Shown(low) + " to " + Shown(high));
    }
    return value;
}

}  // namespace ztools
