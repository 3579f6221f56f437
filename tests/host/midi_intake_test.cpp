// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI intake as a host feeds it: careless event lists and blocks do no
// harm. Which keys are down and what the editor is asked to refresh is the
// moment's, kept out of the chunk: tests/plug/midi_intake_test.cpp reads it.
#include <cmath>

#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

TEST(MidiIntake, CarelessHostsDoNotCrashIt) {
    Plugin plugin;
    vst2::VstEvents empty{};
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, &empty), 1);
    empty.numEvents = -5;
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, &empty), 1);
    vst2::VstEvents withNull{};
    withNull.numEvents = 2;
    EXPECT_EQ(plugin->Dispatch(vst2::effProcessEvents, 0, 0, &withNull), 1);

    // Offsets far outside the block, then blocks of every odd size, output null or empty.
    MidiEventList wild({{-1000000, 0x90, 36, 100},
                        {INT32_MAX, 0x90, 37, 100},
                        {INT32_MIN, 0x80, 36, 0},
                        {700, 0x90, 38, 1},
                        {INT32_MAX, 0x80, 38, 0},
                        {0, 0x90, 39, 1}});
    plugin->Dispatch(vst2::effProcessEvents, 0, 0, wild.get());
    std::vector<float> left(1024, 0.0f), right(1024, 0.0f);
    for (int32_t frames : {0, 1, 512, -7, 3}) plugin->ProcessReplacing(left.data(), right.data(), frames);
    plugin->effect()->processReplacing(plugin->effect(), nullptr, nullptr, 512);
    float* halfOutputs[2] = {left.data(), nullptr};
    plugin->effect()->processReplacing(plugin->effect(), nullptr, halfOutputs, 512);
    plugin->effect()->process(plugin->effect(), nullptr, halfOutputs, 512);
    plugin->Dispatch(vst2::effEditIdle);
    for (float s : left) ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
}  // namespace zhost::testing
