// SPDX-License-Identifier: GPL-3.0-or-later
// The read positions of the first tail and the first hold of each Voice's
// block, computed for several Voices side by side before any of them is mixed.
// Each Voice's fraction chain is serial, but the Voices' chains are independent:
// run together they hide each other's latency. The renderer then mixes from
// them exactly as it would have mixed while computing them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/loop_samples.h"
#include "engine/voice.h"
#include "engine/voice_cursor.h"

namespace zendrik {

// One segment's reads: the wrapped position and the fraction of each frame,
// and the cursor (and speed) after its last frame.
struct ChainTape {
    int32_t frames = 0;  // 0: nothing planned, or already mixed
    int32_t* pos = nullptr;
    float* frac = nullptr;
    int64_t endPos = 0;
    float endFrac = 0.0f;
    float endSpeed = 0.0f;
    Cursor start{0, 0.0f};  // where the chain began, with its speed and glide
    float startSpeed = 0.0f;
    float startDelta = 0.0f;

    // True when a chain from this cursor, speed and glide reads what the tape holds.
    bool StartsAt(Cursor c, float speed, float delta) const {
        return c.pos == start.pos && std::bit_cast<uint32_t>(c.frac) == std::bit_cast<uint32_t>(start.frac) &&
               std::bit_cast<uint32_t>(speed) == std::bit_cast<uint32_t>(startSpeed) &&
               std::bit_cast<uint32_t>(delta) == std::bit_cast<uint32_t>(startDelta);
    }
};

struct VoiceChains {
    ChainTape tail;
    ChainTape hold;
};

class ChainPlanner {
public:
    ChainPlanner();

    // [audio] The first render call of Voice indices[i] in the block covers
    // frames 0 to counts[i] - 1 (0: the Voice is not planned). Plans the tail
    // and the hold that call begins with, up to the tapes' length; the other
    // Voices' tapes are left as they are. Audio thread, no allocation.
    void Plan(const Voice* voices, const int* indices, const int32_t* counts, int voiceCount,
              const LoopSamples& samples) noexcept;

    VoiceChains& chains(int v) { return chains_[v]; }

    // Shorter spans cost more to plan than their chains take to run.
    static constexpr int32_t kLeastFrames = 32;

private:
    static constexpr int32_t kTapeFrames = 4096;

    void Place(ChainTape& tape, size_t& used);

    VoiceChains chains_[kVoiceCount];
    ChainTape scratch_;  // where lanes without a chain write
    std::vector<int32_t> positions_;
    std::vector<float> fractions_;
};

}  // namespace zendrik
