// SPDX-License-Identifier: GPL-3.0-or-later
// Files built into the library: the artwork's PNG files and the font.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zendrik {

// The bytes of the embedded file of that name ("background.png"); empty when there is none.
std::span<const uint8_t> EmbeddedFile(std::string_view name);

}  // namespace zendrik
