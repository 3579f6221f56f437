// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one Voice's pattern along the step grid for a span of frames.
#pragma once

#include <cstdint>

#include "engine/effect_program.h"
#include "engine/loop_samples.h"
#include "engine/loop_timing.h"
#include "engine/voice.h"
#include "engine/voice_chains.h"

namespace zendrik {

// What one block reads: the record live, the samples and the grid as taken at
// its start; for a Voice whose block was planned, its first tail and hold reads.
struct RenderContext {
    const EffectProgram& record;
    const LoopSamples& samples;
    const LoopTiming& timing;
    VoiceChains* planned = nullptr;
};

// [audio] Adds `count` frames of the Voice into both outputs from frame `start` on.
// The caller keeps start and count inside the block. Every read is computed here.
void RenderVoice(Voice& voice, const Pattern& pattern, const RenderContext& context, float* left, float* right,
                 int32_t start, int32_t count) noexcept;

// [audio] The same, to the bit, with the first tail and hold taking their reads
// from the planner's tapes in context.planned (the same reads, computed
// alongside other Voices').
void RenderPlannedVoice(Voice& voice, const Pattern& pattern, const RenderContext& context, float* left, float* right,
                        int32_t start, int32_t count) noexcept;

}  // namespace zendrik
