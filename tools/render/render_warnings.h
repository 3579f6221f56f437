// SPDX-License-Identifier: GPL-3.0-or-later
// What a render is likely to surprise its user with, said before it starts:
// silence for want of a loop, notes the instrument does not play. Warnings never
// change the exit status.
#pragma once

#include <string>
#include <vector>

#include "tools/render/program_setup.h"
#include "tools/render/score.h"

namespace zrender {

// One line each, without the tool's name.
std::vector<std::string> RenderWarnings(const LoadedProgram& program, const Score& score);

}  // namespace zrender
