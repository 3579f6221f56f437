// SPDX-License-Identifier: GPL-3.0-or-later
// The denormal guard of the audio block: the processor's own setting, the same
// whatever the operating system.
#include "platform/floating_point.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>

namespace platform {

namespace {
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
}  // namespace

ScopedDenormalsOff::ScopedDenormalsOff() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
}
ScopedDenormalsOff::~ScopedDenormalsOff() { _mm_setcsr(saved_); }

}  // namespace platform
#else
namespace platform {
ScopedDenormalsOff::ScopedDenormalsOff() : saved_(0) {}
ScopedDenormalsOff::~ScopedDenormalsOff() = default;
}  // namespace platform
#endif
