// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/name_order.h"

#include <cstddef>

namespace zendrik {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The run of digits at `at`, without its leading zeros; `at` moves past the run.
std::string_view NumberAt(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == '0' && at + 1 < text.size() && IsDigit(text[at + 1])) ++at;
    const size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return text.substr(start, at - start);
}

// Below 0 when a reads first, above when b does, 0 when they read alike.
int CompareAsRead(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::string_view x = NumberAt(a, i);
            const std::string_view y = NumberAt(b, j);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0) return order;
            continue;
        }
        const char x = Lower(a[i++]);
        const char y = Lower(b[j++]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

}  // namespace

bool NameOrderLess(std::string_view a, std::string_view b) {
    const int order = CompareAsRead(a, b);
    return order != 0 ? order < 0 : a < b;
}

}  // namespace zendrik
