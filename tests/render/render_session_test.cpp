// SPDX-License-Identifier: GPL-3.0-or-later
// From a score to the events of each block.
#include "tools/render/render_session.h"

#include <gtest/gtest.h>

#include "tools/hostlib/plugin_host.h"
#include "tools/render/input_error.h"

namespace zrender::testing {
namespace {

// Checks the two steps between a score and the plug-in: PlanRender turns seconds into frames and a
// total length, and MidiSchedule deals messages out to blocks by frame.
TEST(RenderPlan, TimesBecomeFramesAndTheTailIsAdded) {
    Score score;
    score.events = {{0.0, 0x90, 36, 127}, {0.5, 0x80, 36, 0}, {1.0 / 3.0, 0xB0, 123, 0}};
    score.endSeconds = 2.0;
    const RenderPlan plan = PlanRender(score, 44100.0, 0.25, {{0.0, 97.0}});
    // (2.0 + 0.25) * 44100 = 99225. The third message falls at 14700, before the second, yet keeps
    // its place: the plan does not sort.
    EXPECT_EQ(plan.frames, 99225);
    ASSERT_EQ(plan.messages.size(), 3u);
    EXPECT_EQ(plan.messages[0].frame, 0);
    EXPECT_EQ(plan.messages[1].frame, 22050);
    EXPECT_EQ(plan.messages[2].frame, 14700);
    EXPECT_EQ(plan.hostTempo[0].bpm, 97.0);

    // No events, no length and no tail leave nothing to render.
    EXPECT_THROW(PlanRender(Score{}, 44100.0, 0.0, {}), InputError);
}

TEST(MidiSchedule, EachMessageGoesOnceToTheBlockThatHoldsItsFrame) {
    // The messages are given out of order, with data2 as a tag to tell them apart.
    zhost::MidiSchedule schedule(
        {{1000, 0x90, 40, 1}, {512, 0x80, 36, 0}, {0, 0x90, 36, 2}, {511, 0x90, 37, 3}, {512, 0x90, 36, 4}});
    struct Expected {
        int64_t blockStart;
        std::vector<std::pair<int32_t, uint8_t>> deltaAndData2;
    };
    // Block ends are exclusive: frame 511 is the last of the first block and 512 opens the second.
    // Frame 1000 lands there at 1000 - 512 = 488.
    const Expected blocks[] = {
        {0, {{0, 2}, {511, 3}}},
        {512, {{0, 0}, {0, 4}, {488, 1}}},  // equal frames keep their given order
        {1024, {}},
    };
    for (const Expected& b : blocks) {
        const std::vector<zhost::MidiMessage> taken = schedule.Take(b.blockStart, 512);
        ASSERT_EQ(taken.size(), b.deltaAndData2.size()) << "block at " << b.blockStart;
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i].deltaFrames, b.deltaAndData2[i].first) << "block at " << b.blockStart;
            EXPECT_EQ(taken[i].data2, b.deltaAndData2[i].second) << "block at " << b.blockStart;
        }
    }
}

}  // namespace
}  // namespace zrender::testing
