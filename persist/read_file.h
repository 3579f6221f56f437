// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the first bytes of a stored file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zendrik {

// At most maxBytes from the start of the file; nothing when it is no regular
// file or cannot be opened. A folder or a pipe of that name is never opened.
std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t maxBytes);

}  // namespace zendrik
