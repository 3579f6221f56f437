// Render cost of the voices, next to a baseline measured in the same run: a
// tight loop doing only the unavoidable work, stereo linear-interpolated reads
// of the same number of voice frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/beat_engine.h"
#include "engine/text_field.h"
#include "tests/host/wav_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kRate = 44100.0f;
constexpr int kLoopFrames = 88200;
constexpr double kSecondsPerCase = 4.0;

class BenchHost : public zendrik::EngineHost {
public:
    void RequestUpdate() override {}
    bool HostTempo(double&) override { return false; }
    void UpdateSampleRate() override {}
    float SampleRate() const override { return kRate; }
    void GrooveDerivedFromMarkers() override {}
};

void MakeBusy(zendrik::EffectProgram& r) {
    const float pitches[] = {1.5f, -1.0f, 0.75f, -2.0f, 1.25f};
    for (int k = 0; k < zendrik::kPatternCount; ++k) {
        zendrik::Pattern& p = r.pattern(k);
        p.scratch = 0.5f;
        for (int s = 0; s < zendrik::kStepCount; ++s) {
            p.steps[s] = static_cast<uint8_t>(1 + (s * 5 + k) % 16);  // a note on every step
            p.lengths[s] = 0.4f + static_cast<float>(s % 3) * 0.3f;
            p.pitches[s] = pitches[(s + k) % 5];
        }
    }
}

struct Figures {
    double nsPerFrame;
    double worstBlockShare;  // of the block's real-time budget
};

Figures RenderCase(zendrik::BeatEngine& engine, int voices, int block) {
    for (int v = 0; v < zendrik::kVoiceCount; ++v) {
        engine.voice(v).level = 1.0f;
        engine.voice(v).state = v < voices ? zendrik::kStart : zendrik::kIdle;
    }
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    const long blocks = static_cast<long>(kSecondsPerCase * kRate / block);
    double worst = 0.0;
    const auto start = Clock::now();
    for (long b = 0; b < blocks; ++b) {
        const auto blockStart = Clock::now();
        engine.Process(left.data(), right.data(), block);
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - blockStart).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds * 1e9 / (static_cast<double>(blocks) * block), worst * kRate / block};
}

// The unavoidable work: for each voice frame, two interpolated reads and two additions.
double BaselineNsPerFrame(const zendrik::LoopSamples& loop, int voices, int block) {
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    std::vector<double> positions(static_cast<size_t>(voices));
    const long blocks = static_cast<long>(kSecondsPerCase * kRate / block);
    const auto start = Clock::now();
    for (long b = 0; b < blocks; ++b) {
        std::fill(left.begin(), left.end(), 0.0f);
        for (int v = 0; v < voices; ++v) {
            double pos = positions[static_cast<size_t>(v)];
            const double speed = 1.0 + v * 0.01;
            for (int i = 0; i < block; ++i) {
                if (pos >= static_cast<double>(loop.last)) pos = 0.0;
                const auto at = static_cast<int64_t>(pos);
                const float f = static_cast<float>(pos - static_cast<double>(at));
                const float* l = loop.start + at;
                const float* r = l + loop.channelOffset;
                left[static_cast<size_t>(i)] += l[0] + (l[1] - l[0]) * f;
                right[static_cast<size_t>(i)] += r[0] + (r[1] - r[0]) * f;
                pos += speed;
            }
            positions[static_cast<size_t>(v)] = pos;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    volatile float sink = left[0] + right[1];
    (void)sink;
    return seconds * 1e9 / (static_cast<double>(blocks) * block);
}

}  // namespace

int main() {
    zhost::testing::TempFolder folder;
    const std::string path = folder.File("bench-loop.wav");
    zhost::testing::WriteWave16(path, 2, kLoopFrames, 44100,
                                [](int c, int i) { return static_cast<int16_t>((i * 37 + c * 1000) % 30000 - 15000); });
    std::printf("voices  pattern  block  ns/frame  x realtime  baseline ns/frame  ratio  worst block\n");
    for (const bool busy : {false, true}) {
        for (const int voices : {1, 8, 33}) {
            for (const int block : {32, 64, 256, 1024}) {
                auto record = std::make_unique<zendrik::EffectProgram>();
                BenchHost host;
                zendrik::BeatEngine engine(*record, host);
                zendrik::CopyText(record->wavePath, path);
                if (busy) MakeBusy(*record);
                engine.LoadLoop();
                const Figures f = RenderCase(engine, voices, block);
                const double base = BaselineNsPerFrame(engine.Samples(), voices, block);
                std::printf("%6d  %-7s  %5d  %8.1f  %10.0f  %17.1f  %5.2f  %9.2f%%\n", voices,
                            busy ? "busy" : "default", block, f.nsPerFrame, 1e9 / kRate / f.nsPerFrame, base,
                            f.nsPerFrame / base, 100.0 * f.worstBlockShare);
            }
        }
    }
    return 0;
}
