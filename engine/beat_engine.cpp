// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/beat_engine.h"

#include <bit>

#include "engine/marker_cut.h"
#include "engine/shared_field.h"
#include "engine/text_field.h"

namespace zendrik {

namespace {

// How long a loop change waits for the block in progress before it keeps the old memory.
constexpr std::chrono::milliseconds kBlockWait{500};

}  // namespace

BeatEngine::BeatEngine(EffectProgram& record, EngineHost& host) : record_(record), host_(host) {
    record_.waveLength = kDefaultWaveLength;
    record_.attack = record_.release = record_.fade = 40;
    for (int i = 0; i < kMarkerCount; ++i) record_.markers[i] = i * record_.waveLength / 16;
}

BeatEngine::~BeatEngine() = default;

void BeatEngine::ComputeLoopTiming() {
    // The audio thread may take a new host tempo meanwhile; publish the grid of the latest one.
    uint32_t tempoBits;
    do {
        tempoBits = std::bit_cast<uint32_t>(LoadShared(record_.tempo));
        host_.UpdateSampleRate();
        timing_.Publish(TimingAt(host_.SampleRate()));
    } while (std::bit_cast<uint32_t>(LoadShared(record_.tempo)) != tempoBits);
}

LoopTiming BeatEngine::CurrentTiming() const { return TimingAt(host_.SampleRate()); }

LoopTiming BeatEngine::TimingAt(float hostRate) const noexcept {
    LoopTiming timing = ComputeTiming(record_, hostRate);
    timing.readRatio = ReadRatio(waveRate_.load(std::memory_order_relaxed), hostRate);
    return timing;
}

void BeatEngine::DeriveOriginalGroove() {
    StoreShared(record_.grooveIndex, int32_t{0});
    DeriveGroove();
}

void BeatEngine::ApplyOriginalGroove() {
    DeriveOriginalGroove();
    ComputeLoopTiming();
}

bool BeatEngine::ReadLoop() {
    if (!NamesWaveFile(record_.wavePath)) return false;
    int32_t kept[kMarkerCount];
    for (int i = 0; i < kMarkerCount; ++i) kept[i] = LoadShared(record_.markers[i]);
    const int32_t storedLength = LoadShared(record_.waveLength);
    const int32_t oldLength = storedLength > 0 ? storedLength : kDefaultWaveLength;
    RescaleMarkers(kept, oldLength, kDefaultWaveLength);
    UseDefaultLoop();
    KeepMarkersACut(record_);  // a shorter wave can leave neighbouring markers on one frame
    ReleaseOldSamples();

    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = 0;
    int32_t rate = 0;
    if (!sound_.ReadWave(record_.wavePath, left, right, frames, rate)) {
        CopyText(record_.wavePath, sound_.LastMessage());
        return false;
    }
    if (frames <= kDefaultWaveLength) {
        CopyText(record_.wavePath, "To short");
        return false;
    }
    waveRate_.store(rate, std::memory_order_relaxed);
    InstallLoop(left, right, frames);
    for (int i = 0; i < kMarkerCount; ++i) {
        const double scaled = static_cast<double>(frames) / oldLength * kept[i];
        StoreShared(record_.markers[i], static_cast<int32_t>(scaled));
    }
    KeepMarkersACut(record_);
    return true;
}

void BeatEngine::UseSilentLoop() {
    UseDefaultLoop();
    ReleaseOldSamples();
    ComputeLoopTiming();
}

void BeatEngine::RescaleMarkers(const int32_t (&kept)[kMarkerCount], int32_t oldLength, int32_t newLength) {
    for (int i = 0; i < kMarkerCount; ++i) {
        StoreShared(record_.markers[i], static_cast<int32_t>(int64_t{kept[i]} * newLength / oldLength));
    }
}

void BeatEngine::UseDefaultLoop() {
    samples_.store(&defaultView_, std::memory_order_seq_cst);
    waveRate_.store(0, std::memory_order_relaxed);
    StoreShared(record_.waveLength, kDefaultWaveLength);
}

// The reader frees its samples at its next read; that must wait for the block
// that may still be playing them. A block that overruns keeps them alive instead.
void BeatEngine::ReleaseOldSamples() {
    if (blockGuard_.WaitForBlocksBefore(kBlockWait)) {
        loadedView_.reset();
        return;
    }
    keptSamples_.push_back(sound_.TakeSamples());
    keptViews_.push_back(std::move(loadedView_));
}

void BeatEngine::InstallLoop(const float* left, const float* right, int32_t frames) {
    loadedView_ = std::make_unique<LoopSamples>(LoopSamples{left, frames - 1, right - left});
    samples_.store(loadedView_.get(), std::memory_order_seq_cst);
    StoreShared(record_.waveLength, frames);
}

}  // namespace zendrik
