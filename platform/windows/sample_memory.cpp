// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sample_memory.h"

#include <windows.h>

namespace platform {

// Takes zeroed pages straight from the system and returns them in a pointer that gives them back;
// a count of zero and a refused allocation both yield null.
SampleMemory AllocateSamples(std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(float);
    if (bytes == 0) return {};
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) return {};
    return SampleMemory(static_cast<float*>(block), SampleMemoryRelease(bytes));
}

// MEM_RELEASE demands a size of 0 and frees the whole reservation.
void SampleMemoryRelease::operator()(float* samples) const noexcept { VirtualFree(samples, 0, MEM_RELEASE); }

}  // namespace platform
