// SPDX-License-Identifier: GPL-3.0-or-later
// The files named on the command line, checked before any is opened: an input
// that is no regular file (a FIFO, a device) could block or never end, and an
// output that is an input or no regular file would be destroyed by the render.
#pragma once

#include "tools/render/options.h"

namespace zrender {

// Throws InputError naming the option and the file. Missing inputs are left to
// their readers, which say so in their own words.
void CheckFiles(const Options& options);

}  // namespace zrender
