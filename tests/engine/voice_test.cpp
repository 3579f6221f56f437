// SPDX-License-Identifier: GPL-3.0-or-later
// What the binary boundary cannot show: the Voice's scratch speeds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/beat_engine.h"
#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "tests/engine/fake_engine_host.h"
#include "tests/host/wav_fixture.h"

namespace zendrik {
namespace {

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        host.rate = 40000.0f;  // one bar of 80000 frames: steps of 2500
        engine.ComputeLoopTiming();
        Pattern& p = r->pattern(0);
        p.lengths[0] = 4.0f;  // a note of 10000 frames
        // The default pattern has a note on step 2, which would begin in the middle of this
        // four-step note.
        p.steps[2] = 0;
        p.scratch = 1.0f;
    }
    Voice& StartAndPlay(float pitch) {
        r->pattern(0).pitches[0] = pitch;
        Voice& v = engine.voice(0);
        v.level = 1.0f;
        // Setting the state starts the voice again on each call. One frame is then played, so
        // speed has moved by exactly one speedDelta when the caller looks.
        v.state = kStart;
        float left[1] = {}, right[1] = {};
        engine.Process(left, right, 1);
        return v;
    }
    std::unique_ptr<EffectProgram> r = std::make_unique<EffectProgram>();
    testing::FakeEngineHost host;
    BeatEngine engine{*r, host};
};

TEST_F(Scratch, SlowPitchStartsFastAndStopsLikeARecord) {
    const Voice& v = StartAndPlay(0.5f);
    // The speed falls from 2 to 0 over the note's 10000 frames: -2 / 10000 = -0.0002 a frame.
    EXPECT_FLOAT_EQ(v.speedDelta, -0.0002f);
    EXPECT_FLOAT_EQ(v.speed, 2.0f - 0.0002f);
}

TEST_F(Scratch, FastPitchRisesFromStandstill) {
    const Voice& v = StartAndPlay(2.0f);
    EXPECT_FLOAT_EQ(v.speedDelta, 0.0002f);
    EXPECT_FLOAT_EQ(v.speed, 0.0002f);
    // Both references name voice 0, so v has to be checked before this second start overwrites it.
    const Voice& back = StartAndPlay(-2.0f);
    EXPECT_FLOAT_EQ(back.speedDelta, -0.0002f);
}

// A pitch of 1 or -1 plays at its plain speed even with scratch at 1, and so does any pitch once
// scratch is 0.
TEST_F(Scratch, NoEffectOnUnitPitchOrWithoutAmount) {
    EXPECT_EQ(StartAndPlay(1.0f).speedDelta, 0.0f);
    EXPECT_EQ(StartAndPlay(-1.0f).speed, -1.0f);
    r->pattern(0).scratch = 0.0f;
    EXPECT_EQ(StartAndPlay(0.5f).speed, 0.5f);
}

// A loop at 48000 Hz in a 40000 Hz host reads 1.2 loop frames per frame at pitch 1:
// the glides, forwards and backwards, keep their shape in the loop's own time.
TEST_F(Scratch, GlidesReadAtTheLoopsRate) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop48k.wav");
    zhost::testing::WriteWave16(loop, 1, 96000, 48000, [](int, int i) { return static_cast<int16_t>(i % 1000); });
    CopyText(r->wavePath, loop.c_str());
    ASSERT_TRUE(engine.ReadLoop());
    engine.ComputeLoopTiming();
    ASSERT_EQ(r->waveLength, 96000);
    const Voice& slow = StartAndPlay(0.5f);
    EXPECT_FLOAT_EQ(slow.speedDelta, -0.0002f * 1.2f);
    EXPECT_FLOAT_EQ(slow.speed, (2.0f - 0.0002f) * 1.2f);
    EXPECT_FLOAT_EQ(StartAndPlay(-2.0f).speedDelta, -0.0002f * 1.2f);
    EXPECT_FLOAT_EQ(StartAndPlay(-1.0f).speed, -1.2f);
}

TEST_F(Scratch, ShortNoteCutsTheAttack) {
    r->pattern(0).lengths[0] = 0.012f;  // 30 frames of a 2500-frame step
    Voice& v = StartAndPlay(1.0f);
    float left[100] = {}, right[100] = {};
    // The attack of 40 frames adds 1/40 a frame, and the note ends after 0.012 * 2500 = 30 of
    // them, at 0.75. These 100 frames outlast the note and its release.
    engine.Process(left, right, 100);
    EXPECT_EQ(v.phase, kWait);
    EXPECT_NEAR(v.env, 30.0f / 40.0f, 1e-5);  // the envelope stops short of its target
}

}  // namespace
}  // namespace zendrik
