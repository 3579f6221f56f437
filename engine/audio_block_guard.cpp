// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio_block_guard.h"

#include <thread>

namespace zendrik {

// Waits for the counter to move, not for an even value: one step means the block seen running has
// left, and later blocks load the pointers published before this call.
bool AudioBlockGuard::WaitForBlocksBefore(std::chrono::milliseconds timeout) const {
    const uint64_t seen = counter_.load(std::memory_order_seq_cst);
    if (seen % 2 == 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (counter_.load(std::memory_order_seq_cst) == seen) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace zendrik
