// SPDX-License-Identifier: GPL-3.0-or-later
// What a held key plays over several passes of its pattern, in cases that
// move the grid (groove, host sample rate) or the read position (half pitch,
// scratch): the notes start where the grid says, and the output is the same
// whatever block size the host renders in.
#include <cmath>

#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

// Positive everywhere, so that a note sounds from its attack's second frame on
// and its start shows as the last silent frame before it.
int16_t RisingSample(int channel, int frame) {
    return static_cast<int16_t>(2000 + (frame * (channel == 0 ? 7 : 13)) % 20000);
}

// Notes on steps 0 and 2 only, one step long: silence before each of them.
void TwoShortNotes(std::vector<uint8_t>& chunk) {
    for (int s = 1; s < 32; ++s) WriteAt<uint8_t>(chunk, StepAt(0, s), 0);
    WriteAt<uint8_t>(chunk, StepAt(0, 2), 2);
    WriteAt<float>(chunk, LengthAt(0, 0), 1.0f);
    WriteAt<float>(chunk, LengthAt(0, 2), 1.0f);
}

// A stored groove (index 1 is not derived from the markers) at full strength.
void Groove(std::vector<uint8_t>& chunk, std::initializer_list<std::pair<int, int8_t>> offsets) {
    WriteAt<int32_t>(chunk, kGrooveIndexAt, 1);
    WriteAt<float>(chunk, kGrooveAmountAt, 1.0f);
    for (const auto& [entry, offset] : offsets) WriteAt<int8_t>(chunk, kGrooveOffsetsAt + entry, offset);
}

std::vector<int64_t> NoteStarts(const Frames& out) {
    std::vector<int64_t> starts;
    for (int64_t i = 0; i + 1 < static_cast<int64_t>(out.size()); ++i) {
        if (out[i] == 0.0f && out[i + 1] != 0.0f) starts.push_back(i);
    }
    return starts;
}

struct RenderCase {
    const char* name;
    // What the host does before the loop is loaded, the next timing computation.
    std::function<void(Plugin&)> host;
    std::function<void(std::vector<uint8_t>&)> edit;
    int64_t frames;
    std::vector<int64_t> noteStarts;
};

void SampleRateSet(Plugin& plugin) { plugin->Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f); }

// Some hosts answer the plug-in's question for the rate by setting it.
void SampleRateAskedFor(Plugin& plugin) {
    plugin.host.sampleRate = 48000.0;
    plugin.host.setsRateWhenAsked = true;
}

void Nothing(Plugin&) {}

const RenderCase kCases[] = {
    // 16 parts: the first pass plays grid entries 0 to 32, the second 32 to 64.
    // One groove step is 88200 / (16 × 240) = 22.96875 frames: entry 2 is
    // 5512 − 60 steps = 4133.875, entry 34 is 93712 + 60 steps = 95090.125.
    {"second pass reads the groove's second half, 16 parts",
     Nothing,
     [](auto& chunk) {
         TwoShortNotes(chunk);
         Groove(chunk, {{2, -60}, {34, 60}});
     },
     176400 + 1000,
     {0, 4133, 88200, 95090, 176400}},
    // 4 parts: passes alternate between entries 0 to 8 and 8 to 16; one groove
    // step is 88200 / (4 × 240) = 91.875 frames. Entry 2 is 22050 − 5512.5,
    // entry 10 is 110250 + 5512.5, and the grooved closing entry 16 is
    // 176400 + 918.75, where the third pass begins on the first half again.
    {"second pass reads the groove's second half, 4 parts",
     Nothing,
     [](auto& chunk) {
         TwoShortNotes(chunk);
         WriteAt<int32_t>(chunk, kPartCountAt, 4);
         Groove(chunk, {{2, -60}, {10, 60}, {16, 10}});
     },
     200000,
     {0, 16537, 88200, 115762, 177318, 177318 + 16537}},
    // 48000 Hz: one bar at 120 BPM is 96000 frames, a step 3000.
    {"host rate set with effSetSampleRate",
     SampleRateSet,
     TwoShortNotes,
     192000 + 1000,
     {0, 6000, 96000, 102000, 192000}},
    {"host rate set when the plug-in asks for it",
     SampleRateAskedFor,
     TwoShortNotes,
     192000 + 1000,
     {0, 6000, 96000, 102000, 192000}},
    // Half speed: the read position falls between samples on every other frame.
    {"pitch 0.5",
     Nothing,
     [](auto& chunk) {
         TwoShortNotes(chunk);
         WriteAt<float>(chunk, PitchAt(0, 0), 0.5f);
         WriteAt<float>(chunk, PitchAt(0, 2), 0.5f);
     },
     88200 + 1000,
     {0, 5512, 88200}},
    // Scratch: the speed glides down from 2 (pitch 0.5) and up from 0 (pitch 2).
    {"scratch",
     Nothing,
     [](auto& chunk) {
         TwoShortNotes(chunk);
         WriteAt<float>(chunk, PitchAt(0, 0), 0.5f);
         WriteAt<float>(chunk, PitchAt(0, 2), 2.0f);
         WriteAt<float>(chunk, ScratchAt(0), 1.0f);
     },
     88200 + 1000,
     {0, 5512, 88200}},
};

TEST(RenderingCases, NotesStartOnTheGridAndEveryBlockSizePlaysTheSame) {
    TempFolder folder;
    const std::string loop = folder.File("rising.wav");
    WriteWave16(loop, 2, 88200, 44100, RisingSample);
    for (const RenderCase& c : kCases) {
        std::vector<Stereo> renders;
        for (const int32_t block : {1, 37, 512, 4096}) {
            Plugin plugin;
            ASSERT_TRUE(plugin.instance);
            c.host(plugin);
            LoadLoop(*plugin, loop, c.edit);
            renders.push_back(Render(*plugin, c.frames, {On(0, 36)}, block));
        }
        EXPECT_EQ(NoteStarts(renders[0].left), c.noteStarts) << c.name;
        for (size_t r = 1; r < renders.size(); ++r) {
            EXPECT_TRUE(renders[r].left == renders[0].left && renders[r].right == renders[0].right)
                << c.name << ": blocks of 1 and blocks of "
                << (r == 1   ? 37
                    : r == 2 ? 512
                             : 4096)
                << " differ";
        }
    }
}

}  // namespace
}  // namespace zhost::testing
