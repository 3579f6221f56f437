// SPDX-License-Identifier: GPL-3.0-or-later
// Floating-point settings of the calling thread.
#pragma once

#include <cstdint>

namespace platform {

// No floating-point exception may trap in the plug-in's code.
void MaskFloatingPointExceptions();

// Flushes denormals to zero for the duration of an audio block, restoring the host's setting.
class ScopedDenormalsOff {
public:
    ScopedDenormalsOff();
    ~ScopedDenormalsOff();
    ScopedDenormalsOff(const ScopedDenormalsOff&) = delete;
    ScopedDenormalsOff& operator=(const ScopedDenormalsOff&) = delete;

private:
    uint32_t saved_;
};

}  // namespace platform
