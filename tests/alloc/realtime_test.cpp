// SPDX-License-Identifier: GPL-3.0-or-later
// The audio callback and the MIDI intake allocate nothing, over blocks that
// start, retrigger, stop and fade voices, play several notes of a key inside
// one block and follow the host's tempo.
#include "tests/alloc/allocation_counter.h"
#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

TEST(RealTime, BlocksAllocateNothing) {
    TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    WriteWave16(loop, 2, 88200, 44100, [](int c, int i) { return static_cast<int16_t>((i * 13 + c) % 30000); });
    Plugin plugin;
    LoadLoop(*plugin, loop, [](auto& chunk) {
        WriteAt<int32_t>(chunk, kTempoLockAt, 1);
        WriteAt<int32_t>(chunk, kFadeAt, 700);
        for (int k = 0; k < 33; ++k) {
            WriteAt<float>(chunk, PitchAt(k, 2), -1.5f);
            WriteAt<float>(chunk, ScratchAt(k), 0.5f);
            WriteAt<float>(chunk, LengthAt(k, 4), 0.3f);
        }
    });
    std::vector<std::vector<MidiMessage>> blocks;
    for (int b = 0; b < 64; ++b) {
        std::vector<MidiMessage> events;
        for (int key = 0; key < 32; ++key) {
            if ((b + key) % 7 == 0) events.push_back({(b * 37 + key) % 256, 0x90, uint8_t(36 + key), 100});
            if ((b + key) % 7 == 3) events.push_back({(b * 11 + key) % 256, 0x80, uint8_t(36 + key), 0});
        }
        // Notes of one key inside one block, up to more than a Voice keeps for a block.
        for (int k = 0; k < (b % 5 == 1 ? 12 : 0); ++k) {
            events.push_back({10 * k, 0x90, 36 + 9, 100});
            events.push_back({10 * k + 5, 0x80, 36 + 9, 0});
        }
        if (b == 40) events.push_back({5, 0xB0, 123, 0});
        blocks.push_back(events);
    }
    std::vector<MidiEventList> lists(blocks.begin(), blocks.end());
    std::vector<vst2::VstEvents*> events;  // built before counting: the host's allocations are not ours
    for (MidiEventList& list : lists) events.push_back(list.get());
    std::vector<float> left(256), right(256);
    plugin.host.tempo = 120.0;

    alloc_test::StartCounting();
    for (size_t b = 0; b < lists.size(); ++b) {
        if (b % 16 == 8) plugin.host.tempo = 100.0 + static_cast<double>(b);
        plugin->Dispatch(vst2::effProcessEvents, 0, 0, events[b]);
        plugin->ProcessReplacing(left.data(), right.data(), 256);
        plugin->ProcessAccumulating(left.data(), right.data(), 256);
    }
    const long allocations = alloc_test::StopCounting();
    EXPECT_EQ(allocations, 0);

    // The counter itself works: a chunk load allocates.
    alloc_test::StartCounting();
    LoadLoop(*plugin, loop);
    EXPECT_GT(alloc_test::StopCounting(), 0);
}

}  // namespace
}  // namespace zhost::testing
