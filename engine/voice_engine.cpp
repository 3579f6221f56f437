// SPDX-License-Identifier: GPL-3.0-or-later
// The audio callback: follows the host tempo, then runs each Voice's state for
// the block. Audio thread only: no allocation, no locks, no system calls.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/beat_engine.h"
#include "engine/shared_field.h"
#include "engine/voice_renderer.h"

namespace zendrik {

namespace {

int32_t ToInt32(int64_t x) { return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)); }

// The state a request leaves behind, unless the editor replaced the request meanwhile.
void Settle(Voice& v, int8_t request, int8_t next) {
    v.state.compare_exchange_strong(request, next, std::memory_order_relaxed);
}

void StartPass(Voice& v) {
    v.gain = 1.0f;
    v.fadeStep = 0.0f;
    v.gridHalf = 0;
    v.phase = kBegin;
}

// The span that a Voice's first render call of the block covers, as RunVoice
// will compute it; 0 for the requests, whose blocks are rare and planned by nobody.
int32_t FirstSpan(const Voice& v, int8_t state, int32_t frames) {
    int64_t count = 0;
    if (state == kPlaying) {
        count = frames;
    } else if (state == kFading) {
        const int32_t left = ToInt32(int64_t{v.fadeCount} - frames);
        count = left < 0 ? int64_t{left} + frames : frames;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, frames));
}

}  // namespace

void BeatEngine::Process(float* left, float* right, int32_t frames) noexcept { Render(left, right, frames, true); }

void BeatEngine::ProcessVoiceByVoice(float* left, float* right, int32_t frames) noexcept {
    Render(left, right, frames, false);
}

void BeatEngine::Render(float* left, float* right, int32_t frames, bool planned) noexcept {
    AudioBlockScope block(blockGuard_);
    // The block plays the samples it finds at its start, however long the host's answers take.
    const LoopSamples& samples = *samples_.load(std::memory_order_seq_cst);
    LoopTiming& timing = timing_.TakeLatest();
    FollowHostTempo(timing);
    const int32_t blockFrames = std::max(frames, 0);
    // An idle Voice with no later note has nothing to play: one look, and it costs the block no more.
    int active[kVoiceCount];
    int activeCount = 0;
    for (int v = 0; v < kVoiceCount; ++v) {
        Voice& voice = voices_[v];
        blockStates_[v] = voice.state.load(std::memory_order_acquire);  // pairs with the requests' release
        if (blockStates_[v] != kIdle || voice.laterCount != 0) {
            active[activeCount++] = v;
        } else if (voice.startOffset.load(std::memory_order_relaxed) != 0) {
            voice.startOffset.store(0, std::memory_order_relaxed);
        }
    }
    if (activeCount == 0) return;
    const RenderContext context{record_, samples, timing};
    // Small blocks cost more to plan than their chains take.
    if (!planned || timing.loopLength <= 0 || blockFrames < ChainPlanner::kLeastFrames) {
        for (int i = 0; i < activeCount; ++i) RunVoice<false>(active[i], context, left, right, blockFrames);
        return;
    }
    int32_t spans[kVoiceCount];
    for (int i = 0; i < activeCount; ++i) {
        const int v = active[i];
        spans[i] = FirstSpan(voices_[v], blockStates_[v], blockFrames);
    }
    planner_.Plan(voices_, active, spans, activeCount, samples);
    for (int i = 0; i < activeCount; ++i) {
        const int v = active[i];
        const RenderContext voiceContext{record_, samples, timing, &planner_.chains(v)};
        RunVoice<true>(v, voiceContext, left, right, blockFrames);
    }
}

void BeatEngine::FollowHostTempo(LoopTiming& timing) noexcept {
    if (LoadShared(record_.tempoLock) == 0) return;
    double bpm = 0.0;
    if (!host_.HostTempo(bpm) || !std::isfinite(bpm) || bpm <= 0.0) return;
    const auto tempo = static_cast<float>(bpm + 0.00001);
    const float current = LoadShared(record_.tempo);
    if (!(tempo < current || tempo > current)) return;
    StoreShared(record_.tempo, tempo);
    host_.UpdateSampleRate();
    timing = TimingAt(host_.SampleRate());
    SetBitsShared(record_.refreshRequests, kRefreshTempo);
    host_.RequestUpdate();
}

template <bool kPlanned>
void BeatEngine::RunVoice(int index, const RenderContext& context, float* left, float* right, int32_t frames) noexcept {
    Voice& v = voices_[index];
    // The block read the state when it began; a plan holds only for that state.
    const int8_t state = blockStates_[index];
    const Request request{state, v.startOffset.load(std::memory_order_relaxed),
                          v.releaseOffset.load(std::memory_order_relaxed)};
    if (v.laterCount == 0) [[likely]] {
        Serve<kPlanned>(index, context, left, right, frames, request, state);
    } else {
        ServeInTurn<kPlanned>(index, context, left, right, frames, request);
    }
    v.startOffset.store(0, std::memory_order_relaxed);
}

// The waiting request plays up to the first later note; each later note then
// plays from its own frame as a block of its own would, up to the next one.
template <bool kPlanned>
[[gnu::noinline]] void BeatEngine::ServeInTurn(int index, const RenderContext& context, float* left, float* right,
                                               int32_t frames, const Request& first) noexcept {
    Voice& v = voices_[index];
    int64_t from = 0;
    int64_t until = std::clamp<int64_t>(v.later[0].frame, std::clamp<int64_t>(first.Frame(), 0, frames), frames);
    int8_t now = Serve<kPlanned>(index, context, left, right, static_cast<int32_t>(until), first, first.state);
    for (int i = 0; i < v.laterCount; ++i) {
        const LaterNote note = v.later[i];
        from = until;
        until = i + 1 < v.laterCount ? std::clamp<int64_t>(v.later[i + 1].frame, from, frames) : frames;
        if (!note.on && now == kIdle) continue;  // released already
        if (note.on) v.level.store(note.level, std::memory_order_relaxed);
        const int8_t state = !note.on ? kStop : now == kIdle ? kStart : kRetrigger;
        now = Serve<false>(index, context, left + from, right + from, static_cast<int32_t>(until - from), {state, 0, 0},
                           now);
    }
    v.laterCount = 0;
}

// Serves one request over frames 0 to frames - 1 of the outputs; the state it
// leaves replaces `settled` unless the editor replaced that meanwhile.
template <bool kPlanned>
int8_t BeatEngine::Serve(int index, const RenderContext& context, float* left, float* right, int32_t frames,
                         const Request& request, int8_t settled) noexcept {
    Voice& v = voices_[index];
    const Pattern& pattern = record_.pattern(index);
    // Spans computed from host offsets may lie outside the block; only the rendering is limited.
    auto render = [&](int64_t start, int64_t count) {
        const int64_t first = std::clamp<int64_t>(start, 0, frames);
        const int64_t n = std::clamp<int64_t>(count, 0, frames - first);
        if constexpr (kPlanned) {
            RenderPlannedVoice(v, pattern, context, left, right, static_cast<int32_t>(first), static_cast<int32_t>(n));
        } else {
            RenderVoice(v, pattern, context, left, right, static_cast<int32_t>(first), static_cast<int32_t>(n));
        }
    };
    auto settle = [&](int8_t next) {
        Settle(v, settled, next);
        return next;
    };
    const int64_t startOffset = request.start;
    switch (request.state) {
        case kStart:
            v.tailCount = 0;  // a Voice silenced at once left its last note's tail: that note is over
            StartPass(v);
            render(startOffset, frames - startOffset);
            return settle(kPlaying);
        case kRetrigger:
            // The old note fades from the block's start while the pattern starts again.
            if (v.fadeCount >= frames || v.fadeCount <= 0) v.fadeCount = frames - 1;
            v.fadeStep = v.gain / static_cast<float>(v.fadeCount);
            render(0, v.fadeCount);
            StartPass(v);
            render(startOffset, frames - startOffset);
            return settle(kPlaying);
        case kPlaying: render(0, frames); return kPlaying;
        case kStop: {
            render(startOffset, request.release);
            const int64_t noteOff = startOffset + request.release;
            const int32_t fade = LoadShared(record_.fade);
            v.fadeCount = fade;
            v.fadeStep = static_cast<float>(1.0 / fade);
            const int64_t framesLeft = frames - noteOff;
            if (framesLeft < v.fadeCount) {
                render(noteOff, framesLeft);
                v.fadeCount = ToInt32(v.fadeCount - framesLeft);
                return settle(kFading);
            }
            render(noteOff, v.fadeCount);
            v.fadeCount = 0;
            return settle(kIdle);
        }
        case kFading:
            v.fadeCount = ToInt32(int64_t{v.fadeCount} - frames);
            if (v.fadeCount < 0) {
                render(0, int64_t{v.fadeCount} + frames);
                return settle(kIdle);
            }
            render(0, frames);
            return kFading;
        default: return request.state;
    }
}

}  // namespace zendrik
