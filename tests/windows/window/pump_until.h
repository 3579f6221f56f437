// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting on a real screen: messages take their time to arrive.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace windows_testing {

// Runs `step` until `done` holds, for at most five seconds.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace windows_testing
