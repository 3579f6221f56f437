// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sample_memory.h"

#include <sys/mman.h>

namespace platform {

SampleMemory AllocateSamples(std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(float);
    if (bytes == 0) return {};
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return {};
    // Both are hints: without them the pages still come, one fault at a time.
    madvise(block, bytes, MADV_HUGEPAGE);
    madvise(block, bytes, MADV_POPULATE_WRITE);
    return SampleMemory(static_cast<float*>(block), SampleMemoryRelease(bytes));
}

void SampleMemoryRelease::operator()(float* samples) const noexcept { munmap(samples, bytes_); }

}  // namespace platform
