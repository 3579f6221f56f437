// SPDX-License-Identifier: GPL-3.0-or-later
// Marks the audio block in progress, so that sample memory is released only
// when no block that could have read it is still running.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace zendrik {

class AudioBlockGuard {
public:
    // [audio] Odd while a block runs. seq_cst pairs with the publishing of new sample pointers.
    void Enter() noexcept { counter_.fetch_add(1, std::memory_order_seq_cst); }
    void Leave() noexcept { counter_.fetch_add(1, std::memory_order_seq_cst); }

    // [ui] After new pointers were published: true once no block that began before is
    // still running; false if that block has not ended within the timeout.
    bool WaitForBlocksBefore(std::chrono::milliseconds timeout) const;

private:
    std::atomic<uint64_t> counter_{0};
};

class AudioBlockScope {
public:
    // [audio]
    explicit AudioBlockScope(AudioBlockGuard& guard) noexcept : guard_(guard) { guard_.Enter(); }
    ~AudioBlockScope() { guard_.Leave(); }
    AudioBlockScope(const AudioBlockScope&) = delete;
    AudioBlockScope& operator=(const AudioBlockScope&) = delete;

private:
    AudioBlockGuard& guard_;
};

}  // namespace zendrik
