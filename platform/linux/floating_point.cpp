#include "platform/floating_point.h"

#include <cfenv>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ZENDRIK_HAS_MXCSR 1
#endif

namespace platform {

void MaskFloatingPointExceptions() {
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}

#if ZENDRIK_HAS_MXCSR
namespace {
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
}  // namespace

ScopedDenormalsOff::ScopedDenormalsOff() : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
}
ScopedDenormalsOff::~ScopedDenormalsOff() { _mm_setcsr(saved_); }
#else
ScopedDenormalsOff::ScopedDenormalsOff() : saved_(0) {}
ScopedDenormalsOff::~ScopedDenormalsOff() = default;
#endif

}  // namespace platform
