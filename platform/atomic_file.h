// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file in one step: a write that fails part-way leaves the old file
// as it was, and no half-written file ever carries the name.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes a temporary file in the same folder, then renames it over path. False
// when any step failed; the temporary file is then gone again.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace platform
