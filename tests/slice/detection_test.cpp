// SPDX-License-Identifier: GPL-3.0-or-later
// Where zendrik-slice puts the parts of loops whose hits the test placed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "tests/slice/slice_fixture.h"
#include "tools/slice/hit_detection.h"

namespace zslice::testing {
namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kFiveMs = kRate / 200;
constexpr int32_t kTwoMs = kRate / 500;
constexpr int32_t kOneMs = kRate / 1000;

// An empty list gives INT32_MAX, so a missing set of starts fails the distance checks instead of
// passing them.
int32_t DistanceToNearest(int32_t frame, const std::vector<int32_t>& frames) {
    int32_t best = INT32_MAX;
    for (const int32_t f : frames) best = std::min(best, std::abs(frame - f));
    return best;
}

std::vector<int32_t> FramesOf(const std::vector<TestHit>& hits) {
    std::vector<int32_t> frames;
    for (const TestHit& h : hits) frames.push_back(h.frame);
    return frames;
}

struct Case {
    const char* what;
    TestLoop loop;
    std::vector<std::string> options;
    std::vector<int32_t> partStarts;  // the true hits the parts must start at
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back(
        {"straight sixteenths, 16-bit stereo", {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)}, {}, {}});
    cases.push_back(
        {"swung sixteenths, 24-bit mono", {88200, kRate, 1, Encoding::Pcm24, Sixteenths(88200, 1, 1.0 / 3)}, {}, {}});
    {
        // Loud eighths with quiet ghost notes between them, 16 dB down, where the
        // loud hits still ring.
        std::vector<TestHit> hits;
        for (int j = 0; j < 16; ++j) hits.push_back({static_cast<int32_t>(5512.5 * j), j % 2 == 0 ? 0.9f : 0.15f});
        Case all{"ghost notes found, float stereo",
                 {88200, kRate, 2, Encoding::Float32, hits},
                 {"--sensitivity", "0.8"},
                 {}};
        cases.push_back(all);
        std::vector<int32_t> loud;
        for (int j = 0; j < 16; j += 2) loud.push_back(hits[static_cast<size_t>(j)].frame);
        cases.push_back(
            {"ghost notes left out by --parts 8", {88200, kRate, 2, Encoding::Float32, hits}, {"--parts", "8"}, loud});
    }
    {
        std::vector<TestHit> hits;
        for (int j = 0; j < 8; ++j) hits.push_back({11025 * j, 0.8f, j % 2 == 1 ? 15.0f : 0.0f});
        cases.push_back({"hits that rise over 15 ms, 16-bit mono", {88200, kRate, 1, Encoding::Pcm16, hits}, {}, {}});
    }
    {
        // A quarter of a second of silence, then eight eighths: the file is a bar
        // at 120 BPM, and its first part starts at the file's start.
        std::vector<TestHit> hits;
        std::vector<int32_t> starts = {0};
        for (int j = 0; j < 8; ++j) {
            hits.push_back({11025 + 9646 * j, 0.8f});
            starts.push_back(hits.back().frame);
        }
        cases.push_back(
            {"leading silence in a whole bar, 24-bit stereo", {88200, kRate, 2, Encoding::Pcm24, hits}, {}, starts});
        // A quarter of a second of silence before a whole bar at 120 BPM: the loop starts at its first hit.
        std::vector<TestHit> late;
        for (int j = 0; j < 8; ++j) late.push_back({11025 + 11025 * j, 0.8f});
        cases.push_back(
            {"leading silence before a whole bar, 16-bit mono", {99225, kRate, 1, Encoding::Pcm16, late}, {}, {}});
    }
    return cases;
}

std::vector<int32_t> SliceAndReadStarts(const ScratchFolder& folder, const Case& c,
                                        const std::vector<std::string>& more) {
    const std::string loop = folder.File("loop.wav");
    std::vector<std::string> arguments = {loop, "--force"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Outcome o = RunSlice(arguments);
    EXPECT_EQ(o.exitCode, 0) << c.what << ": " << o.err;
    return PartStarts(MarksFile(loop), c.loop.frames);
}

// Snapping moves a marker onto the frame its part plays closest to, at most
// 2 ms before its hit and 1 ms after it.
TEST(Detection, PartsStartAtTheTrueHitsAndSnappingStaysNearThem) {
    for (const Case& c : Cases()) {
        const ScratchFolder folder;
        WriteLoop(folder.File("loop.wav"), c.loop);
        const std::vector<int32_t> truth = c.partStarts.empty() ? FramesOf(c.loop.hits) : c.partStarts;
        const std::vector<int32_t> snapped = SliceAndReadStarts(folder, c, {});
        const std::vector<int32_t> atHits = SliceAndReadStarts(folder, c, {"--no-snap"});
        ASSERT_EQ(snapped.size(), truth.size()) << c.what;
        ASSERT_EQ(atHits.size(), truth.size()) << c.what;
        for (size_t i = 0; i < truth.size(); ++i) {
            EXPECT_LE(DistanceToNearest(truth[i], snapped), kFiveMs) << c.what << ": true hit at " << truth[i];
            EXPECT_LE(DistanceToNearest(snapped[i], truth), kFiveMs) << c.what << ": part at " << snapped[i];
            EXPECT_LE(snapped[i] - atHits[i], kOneMs) << c.what << ": snapped too far after its hit";
            EXPECT_LE(atHits[i] - snapped[i], kTwoMs) << c.what << ": snapped too far before its hit";
        }
    }
}

// An open hat whose rattle dips for 10 ms and comes back is one hit.
TEST(Detection, ARattlingOpenHatIsOneHit) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> mono(kRate);
    for (size_t i = 0; i < mono.size(); ++i) {
        const bool dip = i >= 70 * kOneMs && i < 80 * kOneMs;
        mono[i] = (dip ? 0.25f : 0.5f) * std::exp(-static_cast<float>(i) / kRate) * noise(random);
    }
    EXPECT_EQ(DetectHits(mono, kRate, DetectionSettings{}).size(), 1u);
}

// An open hat that rings on, bright and loud, with kicks under it that add only
// their lows: each kick is a hit of its own, where its body starts.
TEST(Detection, AKickUnderARingingOpenHatIsAHit) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> mono(kRate);
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * std::exp(-static_cast<float>(i) / kRate) * noise(random);
    }
    const std::vector<int32_t> kicks = {11025, 26460};
    for (const int32_t kick : kicks) {
        for (int32_t k = 0; kick + k < kRate; ++k) {
            const float t = static_cast<float>(k) / kRate;
            mono[static_cast<size_t>(kick + k)] +=
                0.8f * std::exp(-t / 0.15f) * std::sin(2.0f * 3.14159265f * 55.0f * t);
        }
    }
    const std::vector<Hit> hits = DetectHits(mono, kRate, DetectionSettings{});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].frame, 0);
    for (size_t i = 0; i < kicks.size(); ++i) {
        EXPECT_GE(hits[i + 1].frame - kicks[i], -3 * kOneMs) << "kick " << i;
        EXPECT_LE(hits[i + 1].frame - kicks[i], kOneMs) << "kick " << i;
    }
}

}  // namespace
}  // namespace zslice::testing
