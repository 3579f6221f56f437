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
    // [ui] Sets the record's defaults that come from the plug-in object and loads its loop.
    BeatEngine(EffectProgram& record, EngineHost& host);
    ~BeatEngine();
    BeatEngine(const BeatEngine&) = delete;
    BeatEngine& operator=(const BeatEngine&) = delete;

    // [ui] Loading publishes the new samples and frees the old ones once no audio
    // block can still read them; timing and groove publish a new grid.
    void LoadLoop();
    // The silent default loop again, as before any loop was loaded.
    void UseSilentLoop();
    void ComputeLoopTiming();
    void ApplyOriginalGroove();  // groove 0: derived from the markers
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
    void Render(float* left, float* right, int32_t frames, bool planned) noexcept;
    template <bool kPlanned>
    void RunVoice(int v, const struct RenderContext& context, float* left, float* right, int32_t frames) noexcept;
    void UseDefaultLoop();
    void ReleaseOldSamples();
    void RescaleMarkers(const int32_t (&kept)[kMarkerCount], int32_t oldLength, int32_t newLength);
    void InstallLoop(const float* left, const float* right, int32_t frames);

    EffectProgram& record_;
    EngineHost& host_;
    WaveReader sound_;
    Voice voices_[kVoiceCount];
    int8_t blockStates_[kVoiceCount] = {};  // the Voices' states as a planned block found them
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
