// SPDX-License-Identifier: GPL-3.0-or-later
// What a file that is no WAVE file holds, told by its first bytes, so that a
// refused loop says what it is ("an AIFF file") rather than only what it is not.
#pragma once

#include <istream>
#include <string_view>

namespace zendrik {

// [ui] Reads from the start of the file; empty when the kind is not one we know.
std::string_view ForeignFileKind(std::istream& file);

}  // namespace zendrik
