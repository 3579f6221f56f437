// SPDX-License-Identifier: GPL-3.0-or-later
// Loop length, step grid and the groove derived from the markers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/beat_engine.h"
#include "engine/loop_timing.h"
#include "tests/engine/fake_engine_host.h"

namespace zendrik {
namespace {

// A new program is one bar of four beats at 120, which is 2 seconds or 88200 frames. The grid runs
// over two loops of 32 steps, with entry 64 as the end of the second. Entries are truncated: step
// 1 is 2756.25 and becomes 2756.
TEST(LoopTiming, OneBarAt120WithoutGroove) {
    const auto r = std::make_unique<EffectProgram>();
    const LoopTiming t = ComputeTiming(*r, 44100.0f);
    EXPECT_EQ(t.loopLength, 88200);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(t.stepGrid[i], i * 88200 / 32) << i;
    EXPECT_EQ(t.stepGrid[1], 2756);
    EXPECT_EQ(t.stepGrid[4], 11025);
    EXPECT_EQ(t.stepGrid[32], 88200);
    EXPECT_EQ(t.stepGrid[63], 173643);
    EXPECT_EQ(t.stepGrid[64], 176400);
}

TEST(LoopTiming, GrooveMovesEntriesByTheirOffset) {
    auto r = std::make_unique<EffectProgram>();
    r->grooveAmount = 1.0f;
    r->grooveOffsets[1] = 60;
    EXPECT_EQ(ComputeTiming(*r, 44100.0f).stepGrid[1], 4134);
    r->grooveOffsets[1] = -60;
    // An offset counts in 120ths of a step, so 60 is 1378.125 frames. The step's start is
    // truncated before the offset is added: 2756 - 1378.125 = 1377.875 gives 1377, where 2756.25
    // would have given 1378.
    EXPECT_EQ(ComputeTiming(*r, 44100.0f).stepGrid[1], 1377);
    r->grooveAmount = 0.5f;
    EXPECT_EQ(ComputeTiming(*r, 44100.0f).stepGrid[1], 2066);  // 2756 - 689.06, truncated
}

TEST(LoopTiming, LengthByRateBarsAndTempo) {
    struct Row {
        float rate;
        int32_t bars;
        float tempo;
        int32_t loopLength;
    };
    // Length is rate × bars × 240 / tempo, truncated: 44100 × 2 × 240 / 90 = 235200. A tempo one
    // float step above 120 already costs a frame. A rate of 0 gives 0, and a huge one stops at
    // kMaxLoopLength.
    const Row rows[] = {
        {44100.0f, 2, 90.0f, 235200},  {44100.0f, 1, 120.00000762939453f, 88199},
        {48000.0f, 9, 60.0f, 1728000}, {96000.0f, 4, 173.5f, 531181},
        {0.0f, 1, 120.0f, 0},          {1e30f, 9, 1.0f, kMaxLoopLength},
    };
    for (const Row& row : rows) {
        auto r = std::make_unique<EffectProgram>();
        r->bars = row.bars;
        r->tempo = row.tempo;
        const LoopTiming t = ComputeTiming(*r, row.rate);
        EXPECT_EQ(t.loopLength, row.loopLength) << row.rate << " " << row.bars << " " << row.tempo;
        // The product is an int, so twice kMaxLoopLength has to fit in 32 bits.
        EXPECT_EQ(t.stepGrid[64], 2 * row.loopLength);
    }
}

// With n parts a loop has 2n steps: 4 parts make 8 steps of 88200 / 8 = 11025 frames, and entry 16
// ends the second loop.
TEST(LoopTiming, FewerPartsUseTheFirst4nEntries) {
    auto r = std::make_unique<EffectProgram>();
    r->partCount = 4;
    const LoopTiming t = ComputeTiming(*r, 44100.0f);
    EXPECT_EQ(t.stepGrid[8], 88200);
    EXPECT_EQ(t.stepGrid[16], 176400);
    EXPECT_EQ(t.stepGrid[1], 11025);
}

class Groove : public ::testing::Test {
protected:
    // Sets n + 1 markers, the last one at `length`; markers beyond n keep what they held.
    void SetMarkers(int n, int32_t length) {
        r->partCount = n;
        for (int i = 0; i <= n; ++i) r->markers[i] = i * length / n;
    }
    // The engine is built on the record and the host, so both are declared before it and outlive
    // it.
    std::unique_ptr<EffectProgram> r = std::make_unique<EffectProgram>();
    testing::FakeEngineHost host;
    BeatEngine engine{*r, host};
};

TEST_F(Groove, EvenMarkersGiveOneEverywhereButTheEdges) {
    // 88192 / 16 = 5512 exactly, so no rounding of the markers enters the groove.
    SetMarkers(16, 88192);
    engine.DeriveGroove();
    for (int i = 0; i < 64; ++i) {
        // The second loop repeats the first 32 entries on: 0, 1 and 31 come back as 32, 33 and 63.
        const bool edge = i == 0 || i == 1 || i == 31 || i == 32 || i == 33 || i == 63;
        ASSERT_EQ(r->grooveOffsets[i], edge ? 0 : 1) << i;
    }
}

TEST_F(Groove, LateAndEarlyMarkersAreClamped) {
    // Each part is 10000 frames and two steps, so marker i belongs to entry 2i, and again to 2i +
    // 16 in the second loop. Marker 3 is two steps late, 240 units, and is held at 120. Marker 5
    // is one step early.
    SetMarkers(8, 80000);
    r->markers[3] = r->markers[4];  // a whole part late
    r->markers[5] -= 10000 / 2;     // half a part early
    engine.DeriveGroove();
    EXPECT_EQ(r->grooveOffsets[6], 120);
    EXPECT_EQ(r->grooveOffsets[6 + 16], 120);
    EXPECT_EQ(r->grooveOffsets[10], -119);
    // Entry 9 has no marker of its own and takes the mean of its neighbours: entry 8 at 1 and
    // entry 10 at -119 give -59.
    EXPECT_EQ(r->grooveOffsets[9], (-119 + 1) / 2);
    for (int i = 32; i < 64; ++i) EXPECT_EQ(r->grooveOffsets[i], 0) << i;
}

TEST_F(Groove, ALoopWithoutLengthHasNoGroove) {
    for (int i = 0; i < kMarkerCount; ++i) r->markers[i] = 100;
    // A value planted beforehand shows that the offsets are cleared, not merely left at their
    // initial 0.
    r->grooveOffsets[5] = 9;
    engine.ApplyOriginalGroove();
    for (int8_t g : r->grooveOffsets) ASSERT_EQ(g, 0);
}

TEST_F(Groove, TempoLockTakesTheHostTempoOnceAndAsksForAnUpdate) {
    r->tempoLock = 1;
    host.tempo = 120.0;
    float left[64] = {}, right[64] = {};
    engine.Process(left, right, 64);
    // This is the next float above 120, not 120 itself.
    EXPECT_EQ(r->tempo, 120.00000762939453f);
    EXPECT_EQ(r->refreshRequests, 1u);
    EXPECT_EQ(host.updates, 1);
    // The host's tempo has not changed, so a second block must not ask for another update.
    engine.Process(left, right, 64);
    EXPECT_EQ(host.updates, 1);
}

}  // namespace
}  // namespace zendrik
