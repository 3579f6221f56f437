// SPDX-License-Identifier: GPL-3.0-or-later
// A loop recorded at another rate than the host's: it sounds at its own pitch
// and each part lasts its step, forwards and backwards.
#include <cmath>
#include <numbers>

#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

constexpr double kTone = 441.0;  // a whole number of periods in a one-bar loop at every rate below
constexpr double kAmplitude = 16000.0 / 32768.0;

double Tone(double seconds) { return kAmplitude * std::sin(2.0 * std::numbers::pi * kTone * seconds); }

struct RateCase {
    int loopRate;
    float hostRate;
};

class LoopRate : public ::testing::TestWithParam<RateCase> {};

// One bar at 120 BPM, at the loop's own rate, played by the default pattern
// (16 parts in order): frame i of the output sounds the tone at i / hostRate
// seconds, forwards, or with every part backwards from its end marker.
TEST_P(LoopRate, TheLoopPlaysAtItsPitchAndEachPartLastsItsStep) {
    const RateCase c = GetParam();
    TempFolder folder;
    const std::string loop = folder.File("tone.wav");
    const int loopFrames = 2 * c.loopRate;
    WriteWave16(loop, 2, loopFrames, c.loopRate, [&](int, int frame) {
        return static_cast<int16_t>(std::lround(Tone(static_cast<double>(frame) / c.loopRate) * 32768.0));
    });
    const auto hostFrames = static_cast<int64_t>(2 * c.hostRate);
    for (const bool backwards : {false, true}) {
        Plugin plugin(c.hostRate);
        LoadLoop(*plugin, loop, [&](std::vector<uint8_t>& chunk) {
            for (int s = 0; s < 32; ++s) WriteAt<float>(chunk, PitchAt(0, s), backwards ? -1.0f : 1.0f);
        });
        const Stereo out = Render(*plugin, hostFrames, {On(0, 36)});
        int compared = 0;
        for (int64_t i = 0; i < hostFrames; ++i) {
            const int note = static_cast<int>(i * 16 / hostFrames);
            const int64_t noteStart = int64_t{note} * hostFrames / 16;
            if (i - noteStart < 41) continue;  // the attack, with the last note's tail under it
            // A backward part reads from its end marker down: the tone's time runs back.
            const double partEnd = static_cast<double>(note + 1) / 16 * 2.0;
            const double seconds = backwards ? partEnd - static_cast<double>(i - noteStart) / c.hostRate
                                             : static_cast<double>(i) / c.hostRate;
            // A part starts on whole frames of the loop and of the host: its phase may lie 2 loop frames off.
            ASSERT_NEAR(out.left[i], Tone(seconds), 0.06) << "backwards " << backwards << ", frame " << i;
            ++compared;
        }
        EXPECT_GT(compared, hostFrames - 16 * 45);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopRate,
                         ::testing::Values(RateCase{48000, 44100.0f}, RateCase{44100, 48000.0f},
                                           RateCase{96000, 48000.0f}, RateCase{44100, 44100.0f}),
                         [](const ::testing::TestParamInfo<RateCase>& param) {
                             return "Loop" + std::to_string(param.param.loopRate) + "Host" +
                                    std::to_string(static_cast<int>(param.param.hostRate));
                         });

}  // namespace
}  // namespace zhost::testing
