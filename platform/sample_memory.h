// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for a loop's samples: up to gigabytes, written once by the reader,
// then read by the audio thread until it is released.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

class SampleMemoryRelease {
public:
    SampleMemoryRelease() = default;
    explicit SampleMemoryRelease(std::size_t bytes) : bytes_(bytes) {}
    void operator()(float* samples) const noexcept;

private:
    std::size_t bytes_ = 0;
};

using SampleMemory = std::unique_ptr<float[], SampleMemoryRelease>;

// Room for `count` floats, all zero; null when the system has not got it. Where
// the system can, the pages are made present in one call and backed by large
// pages, so that writing the samples does not fault page by page.
SampleMemory AllocateSamples(std::size_t count) noexcept;

}  // namespace platform
