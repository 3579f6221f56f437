// SPDX-License-Identifier: GPL-3.0-or-later
// [any] Whole-value access to fields that the audio thread and the user-interface
// thread both touch. Relaxed order: each field is one value, and a change
// needs only to arrive by the next block.
#pragma once

#include <atomic>
#include <cstdint>

namespace zendrik {

template <class T>
T LoadShared(const T& field) noexcept {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

template <class T>
void StoreShared(T& field, T value) noexcept {
    std::atomic_ref<T>(field).store(value, std::memory_order_relaxed);
}

inline void SetBitsShared(uint32_t& word, uint32_t bits) noexcept {
    std::atomic_ref<uint32_t>(word).fetch_or(bits, std::memory_order_relaxed);
}

inline void ClearBitsShared(uint32_t& word, uint32_t bits) noexcept {
    std::atomic_ref<uint32_t>(word).fetch_and(~bits, std::memory_order_relaxed);
}

// Takes the word and clears it in one step, so a bit set meanwhile is never lost.
inline uint32_t TakeShared(uint32_t& word) noexcept {
    return std::atomic_ref<uint32_t>(word).exchange(0, std::memory_order_relaxed);
}

// Either side may be the shared one: both are accessed whole.
template <class T, size_t N>
void StoreSharedArray(T (&to)[N], const T (&from)[N]) noexcept {
    for (size_t i = 0; i < N; ++i) StoreShared(to[i], LoadShared(from[i]));
}

}  // namespace zendrik
