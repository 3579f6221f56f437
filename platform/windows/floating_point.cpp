#include "platform/floating_point.h"

#include <float.h>
#include <xmmintrin.h>

namespace platform {

void MaskFloatingPointExceptions() {
    _controlfp(_MCW_EM, _MCW_EM);
#if defined(__i386__)
    // x87 arithmetic at 64-bit mantissa precision, as the interface's 32-bit hosts expect.
    _controlfp(_PC_64, _MCW_PC);
#endif
}

namespace {
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
}  // namespace

ScopedDenormalsOff::ScopedDenormalsOff() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
}
ScopedDenormalsOff::~ScopedDenormalsOff() { _mm_setcsr(saved_); }

}  // namespace platform
