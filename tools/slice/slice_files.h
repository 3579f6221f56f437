// SPDX-License-Identifier: GPL-3.0-or-later
// Each part as a WAV file of its own: the loop's format chunk and exactly the
// loop's sample bytes from the part's marker up to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/slice/loop_file.h"

namespace zslice {

std::vector<uint8_t> SliceWavBytes(const LoopFile& loop, int32_t from, int32_t to);

}  // namespace zslice
