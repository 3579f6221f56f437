// SPDX-License-Identifier: GPL-3.0-or-later
// What the 33 Voices cost to render, next to a floor measured in the same run.
// The floor does the work no renderer can avoid for exactly the voice-frames
// that sound in the engine's run: for each, a stereo linear-interpolated read
// weighted by an amplitude and added into both outputs, in the engine's
// arithmetic, with fractional positions that need no serial chain (more than
// a whole-number pitch needs: the default pattern can come in under it). Each case plays a
// scenario with staggered starts, note-offs with their fades and retriggers;
// both sides run under the denormal flush the plug-in sets and read the clock
// once per run; the worst block is timed in a run of its own. Engine, floor
// and the reference renderer (each Voice's read positions computed alone, as
// ProcessVoiceByVoice does) alternate; min and median are printed, and the
// reference's time over the engine's as the gain.
// Usage: render_bench [runs [pattern [block]]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/statistics.h"
#include "engine/beat_engine.h"
#include "engine/text_field.h"
#include "engine/voice_requests.h"
#include "persist/loop_loading.h"
#include "platform/floating_point.h"
#include "tests/host/wav_fixture.h"

namespace {

using bench::Median;
using bench::Min;

using namespace zendrik;
using Clock = std::chrono::steady_clock;

constexpr float kRate = 44100.0f;
constexpr int kLoopFrames = 88200;
constexpr int64_t kScenarioFrames = 8 * 44100;

class BenchHost : public EngineHost {
public:
    void RequestUpdate() noexcept override {}
    bool HostTempo(double&) noexcept override { return false; }
    void UpdateSampleRate() noexcept override {}
    float SampleRate() const noexcept override { return kRate; }
};

enum class Kind { kDefault, kBusy, kDense, kShort };

const char* Name(Kind kind) {
    switch (kind) {
        case Kind::kDefault: return "default";
        case Kind::kBusy: return "busy";
        case Kind::kDense: return "dense";
        case Kind::kShort: return "short";
    }
    return "";
}

// busy: a note on every step at mixed pitches, some gliding; dense: every
// Voice glides on every frame; short: notes of a fifth of a step, so that
// attacks, tails and gaps follow each other closely.
void ShapePatterns(EffectProgram& r, Kind kind) {
    if (kind == Kind::kDefault) return;
    const float busyPitches[] = {1.5f, -1.0f, 0.75f, -2.0f, 1.25f};
    const float densePitches[] = {1.5f, -0.75f, 0.5f, -2.0f, 1.25f};
    const float shortPitches[] = {1.0f, -1.0f, 1.5f, 0.5f, 2.0f};
    for (int k = 0; k < kPatternCount; ++k) {
        Pattern& p = r.pattern(k);
        p.scratch = kind == Kind::kShort ? 0.0f : 0.5f;
        for (int s = 0; s < kStepCount; ++s) {
            p.steps[s] = static_cast<uint8_t>(1 + (s * 5 + k) % 16);
            switch (kind) {
                case Kind::kBusy:
                    p.lengths[s] = 0.4f + static_cast<float>(s % 3) * 0.3f;
                    p.pitches[s] = busyPitches[(s + k) % 5];
                    break;
                case Kind::kDense:
                    p.lengths[s] = 1.0f;
                    p.pitches[s] = densePitches[(s + k) % 5];
                    break;
                default:
                    p.lengths[s] = 0.2f;
                    p.pitches[s] = shortPitches[(s + k) % 5];
                    break;
            }
        }
    }
}

enum class Request { kStart, kRetrigger, kStop };

struct Event {
    int64_t frame;
    int voice;
    Request request;
    float level;
};

// Per Voice: a start at a staggered frame, then notes of 0.25 to 1.2 s that
// end in a retrigger or a note-off, and 0.1 to 0.4 s of rest after a note-off.
// Requests of one Voice lie more than a block of 4096 frames apart.
std::vector<Event> MakeScenario() {
    std::mt19937 random(16);
    std::uniform_int_distribution<int64_t> note(11025, 52920), rest(4410, 17640);
    std::uniform_real_distribution<float> velocity(0.3f, 1.0f);
    std::vector<Event> events;
    for (int v = 0; v < kVoiceCount; ++v) {
        int64_t t = (v * 977) % 6000;
        bool playing = false;
        while (t < kScenarioFrames) {
            if (!playing) {
                events.push_back({t, v, Request::kStart, velocity(random)});
                playing = true;
                t += note(random);
            } else if (random() % 2 == 0) {
                events.push_back({t, v, Request::kRetrigger, velocity(random)});
                t += note(random);
            } else {
                events.push_back({t, v, Request::kStop, 0.0f});
                playing = false;
                t += rest(random);
            }
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return events;
}

// Hands the block's requests to the Voices as the MIDI intake would.
class EventFeed {
public:
    explicit EventFeed(const std::vector<Event>& events, int onlyVoice = -1) : events_(events), onlyVoice_(onlyVoice) {}

    void Deliver(BeatEngine& engine, int64_t blockStart, int block) {
        for (; next_ < events_.size() && events_[next_].frame < blockStart + block; ++next_) {
            const Event& e = events_[next_];
            if (onlyVoice_ >= 0 && e.voice != onlyVoice_) continue;
            const auto offset = static_cast<int32_t>(e.frame - blockStart);
            Voice& v = engine.voice(e.voice);
            switch (e.request) {
                case Request::kStart: RequestStart(v, e.level, offset); break;
                case Request::kRetrigger: RequestRetrigger(v, e.level, offset); break;
                case Request::kStop: RequestStop(v, offset); break;
            }
        }
    }

private:
    const std::vector<Event>& events_;
    int onlyVoice_;
    std::size_t next_ = 0;
};

struct EngineSetup {
    std::unique_ptr<EffectProgram> record = std::make_unique<EffectProgram>();
    BenchHost host;
    DisplayTexts texts;
    std::unique_ptr<BeatEngine> engine;

    EngineSetup(const std::string& loop, Kind kind) {
        engine = std::make_unique<BeatEngine>(*record, host);
        CopyText(record->wavePath, loop);
        ShapePatterns(*record, kind);
        LoadLoop(*engine, texts, LoopMarkers::kFromRecord);
    }
};

int64_t BlockCount(int block) { return (kScenarioFrames + block - 1) / block; }

// A span of frames in which one Voice adds something into the output.
struct Span {
    int32_t voice;
    int32_t start;
    int32_t count;
};

// The sounding spans of every block, Voice by Voice in the engine's order.
struct SoundPlan {
    std::vector<Span> spans;
    std::vector<std::size_t> blockEnd;  // one past each block's last span
    int64_t voiceFrames = 0;
};

// Renders each Voice alone from a loop of constant samples: a frame sounds
// where its output is not zero. The timing does not depend on the samples.
SoundPlan ProbeSounding(const std::string& constantLoop, Kind kind, const std::vector<Event>& events, int block) {
    std::vector<std::unique_ptr<EngineSetup>> setups;
    std::vector<EventFeed> feeds;
    for (int v = 0; v < kVoiceCount; ++v) {
        setups.push_back(std::make_unique<EngineSetup>(constantLoop, kind));
        feeds.emplace_back(events, v);
    }
    std::vector<float> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
    SoundPlan plan;
    for (int64_t b = 0; b < BlockCount(block); ++b) {
        for (int v = 0; v < kVoiceCount; ++v) {
            std::fill(left.begin(), left.end(), 0.0f);
            feeds[static_cast<std::size_t>(v)].Deliver(*setups[static_cast<std::size_t>(v)]->engine, b * block, block);
            setups[static_cast<std::size_t>(v)]->engine->Process(left.data(), right.data(), block);
            for (int i = 0; i < block;) {
                if (left[static_cast<std::size_t>(i)] == 0.0f) {
                    ++i;
                    continue;
                }
                const int first = i;
                while (i < block && left[static_cast<std::size_t>(i)] != 0.0f) ++i;
                plan.spans.push_back({v, first, i - first});
                plan.voiceFrames += i - first;
            }
        }
        plan.blockEnd.push_back(plan.spans.size());
    }
    return plan;
}

struct Buffers {
    std::vector<float> left, right;
    explicit Buffers(int block) : left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block)) {}
    void Clear() {
        std::memset(left.data(), 0, left.size() * sizeof(float));
        std::memset(right.data(), 0, right.size() * sizeof(float));
    }
};

// Seconds for the whole scenario; with worstBlock, the clock is read around each block instead.
// voiceByVoice: the reference renderer, each Voice's read positions computed alone.
double EngineRun(const std::string& loop, Kind kind, const std::vector<Event>& events, int block,
                 double* worstBlock = nullptr, bool voiceByVoice = false) {
    EngineSetup setup(loop, kind);
    EventFeed feed(events);
    Buffers out(block);
    double worst = 0.0;
    const auto start = Clock::now();
    for (int64_t b = 0; b < BlockCount(block); ++b) {
        feed.Deliver(*setup.engine, b * block, block);
        const auto blockStart = worstBlock ? Clock::now() : start;
        {
            platform::ScopedDenormalsOff denormals;
            out.Clear();
            if (voiceByVoice) {
                setup.engine->ProcessVoiceByVoice(out.left.data(), out.right.data(), block);
            } else {
                setup.engine->Process(out.left.data(), out.right.data(), block);
            }
        }
        if (worstBlock) worst = std::max(worst, std::chrono::duration<double>(Clock::now() - blockStart).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (worstBlock) *worstBlock = worst;
    volatile float sink = out.left[0] + out.right[static_cast<std::size_t>(block) - 1];
    (void)sink;
    return seconds;
}

struct FloorVoice {
    double pos;
    double speed;
    float amp;
};

using Floats2 = float __attribute__((vector_size(8)));
using Doubles2 = double __attribute__((vector_size(16)));

// Positions are the span's start plus a multiple of the speed, kept inside the
// loop: no serial chain. Both channels of a frame in one register pair, in the
// arithmetic the engine's planned blocks use.
void FloorSpan(const LoopSamples& loop, FloorVoice& fv, float* left, float* right, int32_t count) {
    const double last = static_cast<double>(loop.last);
    if (fv.pos + fv.speed * count >= last) fv.pos = 0.0;
    const double base = fv.pos, speed = fv.speed, a = fv.amp;
    for (int32_t i = 0; i < count; ++i) {
        const double pos = base + speed * i;
        const auto at =
            static_cast<int32_t>(pos);  // loops hold fewer than 2^31 frames; one SSE2 instruction on 32-bit x86 too
        const double f = pos - static_cast<double>(at);
        Floats2 leftPair, rightPair;
        std::memcpy(&leftPair, loop.start + at, sizeof leftPair);
        std::memcpy(&rightPair, loop.start + at + loop.channelOffset, sizeof rightPair);
        const Doubles2 l = __builtin_convertvector(leftPair, Doubles2);
        const Doubles2 r = __builtin_convertvector(rightPair, Doubles2);
        const Doubles2 x0 = __builtin_shufflevector(l, r, 0, 2);
        const Doubles2 x1 = __builtin_shufflevector(l, r, 1, 3);
        const Floats2 outputs = {left[i], right[i]};
        const Floats2 sums =
            __builtin_convertvector(__builtin_convertvector(outputs, Doubles2) + (x0 + (x1 - x0) * f) * a, Floats2);
        left[i] = sums[0];
        right[i] = sums[1];
    }
    fv.pos = base + speed * count;
}

double FloorRun(const LoopSamples& loop, const SoundPlan& plan, int block) {
    std::vector<FloorVoice> voices;
    for (int v = 0; v < kVoiceCount; ++v) voices.push_back({0.0, 1.0 + 0.013 * (v + 1), 0.5f});
    Buffers out(block);
    const auto start = Clock::now();
    std::size_t s = 0;
    for (const std::size_t end : plan.blockEnd) {
        platform::ScopedDenormalsOff denormals;
        out.Clear();
        for (; s < end; ++s) {
            const Span& span = plan.spans[s];
            FloorSpan(loop, voices[static_cast<std::size_t>(span.voice)], out.left.data() + span.start,
                      out.right.data() + span.start, span.count);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    volatile float sink = out.left[0] + out.right[static_cast<std::size_t>(block) - 1];
    (void)sink;
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string onlyPattern = argc > 2 ? argv[2] : "";
    const int onlyBlock = argc > 3 ? std::atoi(argv[3]) : 0;
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("bench-loop.wav");
    const std::string constant = folder.File("bench-constant.wav");
    zhost::testing::WriteWave16(loop, 2, kLoopFrames, 44100,
                                [](int c, int i) { return static_cast<int16_t>((i * 37 + c * 1000) % 30000 - 15000); });
    zhost::testing::WriteWave16(constant, 2, kLoopFrames, 44100, [](int, int) { return int16_t{8192}; });
    const std::vector<Event> events = MakeScenario();
    EngineSetup floorLoop(loop, Kind::kDefault);

    std::printf("33 Voices, %.0f s of requests per run, %d runs each, engine and floor alternated; min / median\n",
                static_cast<double>(kScenarioFrames) / kRate, runs);
    std::printf(
        "pattern  block  sounding  ns per output frame          ns per sounding voice-frame    engine/floor"
        "  x realtime  worst block   voice by voice  gain\n");
    std::printf(
        "                 voices   engine         floor         engine        floor           (median)"
        "     (median)    (share)    ns/voice-frame  (median)\n");
    for (const Kind kind : {Kind::kDefault, Kind::kBusy, Kind::kDense, Kind::kShort}) {
        for (const int block : {1, 4, 16, 32, 64, 256, 512, 1024, 4096}) {
            if ((!onlyPattern.empty() && onlyPattern != Name(kind)) || (onlyBlock != 0 && onlyBlock != block)) continue;
            const SoundPlan plan = ProbeSounding(constant, kind, events, block);
            EngineRun(loop, kind, events, block);  // warm caches
            std::vector<double> engine, floor, ratio, alone, gain;
            for (int r = 0; r < runs; ++r) {
                engine.push_back(EngineRun(loop, kind, events, block));
                floor.push_back(FloorRun(floorLoop.engine->Samples(), plan, block));
                alone.push_back(EngineRun(loop, kind, events, block, nullptr, true));
                ratio.push_back(engine.back() / floor.back());
                gain.push_back(alone.back() / engine.back());
            }
            double worst = 0.0;
            EngineRun(loop, kind, events, block, &worst);
            const double frames = static_cast<double>(BlockCount(block) * block);
            const auto perFrame = [&](double seconds) { return seconds * 1e9 / frames; };
            const auto perVoiceFrame = [&](double seconds) {
                return seconds * 1e9 / static_cast<double>(std::max<int64_t>(plan.voiceFrames, 1));
            };
            std::printf(
                "%-7s  %5d  %8.1f  %6.1f %6.1f  %6.1f %6.1f   %6.2f %6.2f  %6.2f %6.2f   %6.2f  %10.0f  %9.2f%%"
                "   %6.2f %6.2f  %6.2f\n",
                Name(kind), block, static_cast<double>(plan.voiceFrames) / frames, perFrame(Min(engine)),
                perFrame(Median(engine)), perFrame(Min(floor)), perFrame(Median(floor)), perVoiceFrame(Min(engine)),
                perVoiceFrame(Median(engine)), perVoiceFrame(Min(floor)), perVoiceFrame(Median(floor)), Median(ratio),
                1e9 / kRate / perFrame(Median(engine)), 100.0 * worst * kRate / block, perVoiceFrame(Min(alone)),
                perVoiceFrame(Median(alone)), Median(gain));
            std::fflush(stdout);
        }
    }
    return 0;
}
