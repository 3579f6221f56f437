// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/floating_point.h"

#include <cfenv>

namespace platform {

// Disables the traps for the calling thread under glibc; elsewhere does nothing.
void MaskFloatingPointExceptions() {
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace platform
