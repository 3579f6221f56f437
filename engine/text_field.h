// SPDX-License-Identifier: GPL-3.0-or-later
// [ui] Copies into the record's fixed zero-terminated text fields: always cut to
// fit and terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace zendrik {

inline void CopyText(char* field, size_t size, std::string_view text) {
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

template <size_t N>
void CopyText(char (&field)[N], std::string_view text) {
    CopyText(field, N, text);
}

}  // namespace zendrik
