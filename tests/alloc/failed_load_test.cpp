// SPDX-License-Identifier: GPL-3.0-or-later
// A chunk load that runs out of memory, at whichever of its allocations, answers
// 0 and leaves the program as it was: the same record, the same loop playing.
// (Should memory stay short for the old loop's second reading too, the record
// follows the engine to its default loop instead.)
#include "tests/alloc/allocation_counter.h"
#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

Stereo Hit(Instance& instance) {
    AllNotesOff(instance);
    return Render(instance, 4096, {On(0, 36)});
}

TEST(FailedLoad, RunningOutOfMemoryAnywhereKeepsTheProgramAndItsLoop) {
    TempFolder folder;
    const std::string playing = folder.File("playing.wav");
    const std::string next = folder.File("next.wav");
    WriteWave16(playing, 2, 88200, 44100, [](int c, int i) { return static_cast<int16_t>((i * 7 + c) % 20000); });
    WriteWave16(next, 1, 66150, 44100, [](int, int i) { return static_cast<int16_t>(-(i % 9000)); });
    Plugin plugin;
    LoadLoop(*plugin, playing, [](auto& chunk) { WriteTextAt(chunk, kNameAt, kNameSize, "playing"); });
    const Stereo sound = Hit(*plugin);
    const std::vector<uint8_t> before = plugin->GetChunk();  // with the key held

    std::vector<uint8_t> chunk = before;
    WriteTextAt(chunk, kWavePathAt, kWavePathSize, next);
    WriteTextAt(chunk, kNameAt, kNameSize, "next");
    WriteAt<uint8_t>(chunk, StepAt(0, 1), 3);
    int failures = 0;
    for (long allowed = 0; allowed < 100000; ++allowed) {
        alloc_test::FailAllocationAfter(allowed);
        const intptr_t answer =
            plugin->Dispatch(vst2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data());
        alloc_test::StopFailing();
        if (answer == 1) break;
        ++failures;
        ASSERT_EQ(plugin->GetChunk(), before) << "with " << allowed << " allocations";
        ASSERT_EQ(Hit(*plugin).left, sound.left) << "with " << allowed << " allocations";
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(TextAt(plugin->GetChunk(), kNameAt), "next");  // with memory enough, the load goes through
    EXPECT_EQ(ReadAt<int32_t>(plugin->GetChunk(), kWaveLengthAt), 66150);
}

}  // namespace
}  // namespace zhost::testing
