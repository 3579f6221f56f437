// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/floating_point.h"

#include <float.h>

namespace platform {

void MaskFloatingPointExceptions() {
    _controlfp(_MCW_EM, _MCW_EM);
#if defined(__i386__)
    // x87 arithmetic at 64-bit mantissa precision, as the interface's 32-bit hosts expect.
    _controlfp(_PC_64, _MCW_PC);
#endif
}

}  // namespace platform
