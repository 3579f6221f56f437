// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/voice_requests.h"

namespace zendrik {

namespace {

// The release offset goes back to zero here, so a start or retrigger carries none over from an
// earlier stop.
void Request(Voice& voice, float level, int32_t startOffset, VoiceState state) noexcept {
    voice.level.store(level, std::memory_order_relaxed);
    voice.startOffset.store(startOffset, std::memory_order_relaxed);
    voice.releaseOffset.store(0, std::memory_order_relaxed);
    voice.state.store(state, std::memory_order_release);
}

}  // namespace

void RequestStart(Voice& voice, float level, int32_t startOffset) noexcept {
    Request(voice, level, startOffset, kStart);
}

void RequestRetrigger(Voice& voice, float level, int32_t startOffset) noexcept {
    Request(voice, level, startOffset, kRetrigger);
}

// Leaves startOffset as it is, because the engine adds the two: 100 still pending and 50 given
// here begin the fade at frame 150.
void RequestStop(Voice& voice, int32_t releaseOffset) noexcept {
    voice.releaseOffset.store(releaseOffset, std::memory_order_relaxed);
    voice.state.store(kStop, std::memory_order_release);
}

// The engine's tail count stays untouched; the next kStart clears it.
void SilenceVoice(Voice& voice) noexcept {
    voice.releaseOffset.store(0, std::memory_order_relaxed);
    voice.state.store(kIdle, std::memory_order_release);
}

// Can also be a state the engine settled itself, such as kPlaying or kFading.
VoiceState RequestedState(const Voice& voice) noexcept {
    return static_cast<VoiceState>(voice.state.load(std::memory_order_acquire));
}

}  // namespace zendrik
