// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of one plug-in instance: the loop and its timing, the 33 Voices
// and the audio callback. Knows nothing of the host interface or the editor.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_block_guard.h"
#include "engine/effect_program.h"
#include "engine/engine_host.h"
#include "engine/loop_samples.h"
#include "engine/loop_timing.h"
#include "engine/voice.h"
#include "engine/voice_chains.h"
#include "engine/wave_reader.h"

namespace zendrik {

class BeatEngine {
public:
    // [ui] Sets the record's defaults that come from the plug-in object; the loop is the silent default.
    BeatEngine(EffectProgram& record, EngineHost& host);
    ~BeatEngine();
    BeatEngine(const BeatEngine&) = delete;
    BeatEngine& operator=(const BeatEngine&) = delete;

    // [ui] Reads the file the record's wave path names and publishes its samples,
    // freeing the old ones once no audio block can still read them; the markers
    // are carried over to the new length. False and nothing changed when the path
    // names no file; false, with the reader's message in the wave path and the
    // silent loop playing, when the file cannot be used. Groove and grid are the
    // caller's: persist/loop_loading.h is the one loader.
    bool ReadLoop();
    // The silent default loop again, as before any loop was loaded.
    void UseSilentLoop();
    void ComputeLoopTiming();
    void DeriveOriginalGroove();  // groove 0: derived from the markers, no grid published
    void ApplyOriginalGroove();   // the same, and its grid published
    void DeriveGroove();
    LoopTiming CurrentTiming() const;
    float SampleRate() const { return host_.SampleRate(); }
    const LoopSamples& Samples() const { return *samples_.load(std::memory_order_seq_cst); }

    // [audio] Adds the Voices' sound into both outputs.
    void Process(float* left, float* right, int32_t frames) noexcept;
    // [audio] The same sound to the bit, each Voice's read positions computed alone
    // as it plays: the reference that Process is measured and tested against.
    void ProcessVoiceByVoice(float* left, float* right, int32_t frames) noexcept;

    // [any] The record's shared fields go through engine/shared_field.h, a Voice's
    // requests through engine/voice_requests.h.
    EffectProgram& record() { return record_; }
    Voice& voice(int v) { return voices_[v]; }

private:
    void FollowHostTempo(LoopTiming& timing) noexcept;
    // [any] The grid at the host's rate, with the playing loop's read ratio.
    LoopTiming TimingAt(float hostRate) const noexcept;
    void Render(float* left, float* right, int32_t frames, bool planned) noexcept;
    // A Voice's request as the block found it: state, start frame, frames to the note-off.
    struct Request {
        int8_t state;
        int64_t start;
        int64_t release;

        // Where the request acts in the block.
        int64_t Frame() const {
            if (state == kStop) return start + release;
            return state == kStart || state == kRetrigger ? start : 0;
        }
    };
    template <bool kPlanned>
    void RunVoice(int v, const struct RenderContext& context, float* left, float* right, int32_t frames) noexcept;
    template <bool kPlanned>
    void ServeInTurn(int v, const RenderContext& context, float* left, float* right, int32_t frames,
                     const Request& first) noexcept;
    template <bool kPlanned>
    int8_t Serve(int v, const RenderContext& context, float* left, float* right, int32_t frames, const Request& request,
                 int8_t settled) noexcept;
    void UseDefaultLoop();
    void ReleaseOldSamples();
    void RescaleMarkers(const int32_t (&kept)[kMarkerCount], int32_t oldLength, int32_t newLength);
    void InstallLoop(const float* left, const float* right, int32_t frames);

    EffectProgram& record_;
    EngineHost& host_;
    WaveReader sound_;
    Voice voices_[kVoiceCount];
    int8_t blockStates_[kVoiceCount] = {};  // the Voices' states as the block found them
    // The playing loop's rate as its file states it; 0 for the default loop.
    // Written by the loader, read by the audio thread when it follows the host tempo.
    std::atomic<int32_t> waveRate_{0};
    float defaultSamples_[kDefaultWaveLength + 1] = {};
    const LoopSamples defaultView_{defaultSamples_, kDefaultWaveLength - 1, 0};
    std::unique_ptr<LoopSamples> loadedView_;
    std::atomic<const LoopSamples*> samples_{&defaultView_};
    // Memory a late audio block might still read; freed with the engine.
    std::vector<platform::SampleMemory> keptSamples_;
    std::vector<std::unique_ptr<LoopSamples>> keptViews_;
    TimingExchange timing_;
    AudioBlockGuard blockGuard_;
    ChainPlanner planner_;
};

}  // namespace zendrik
