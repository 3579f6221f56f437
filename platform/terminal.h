// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a standard stream is shown to a person, so that tools draw progress
// only on a terminal and never into logs or pipes.
#pragma once

namespace platform {

bool StandardErrorIsTerminal();

}  // namespace platform
