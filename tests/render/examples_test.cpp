// SPDX-License-Identifier: GPL-3.0-or-later
// The files in examples/: what the generator makes, and the musical rules
// examples/README.md promises for the demo preset's keys.
#include <cmath>
#include <set>

#include "tests/render/render_fixture.h"

namespace zrender::testing {
namespace {

constexpr int64_t kLoopFrames = 88200;
constexpr int64_t kAttack = 40;

const std::string kLoop = (kExamples / "drumloop.wav").string();
const std::string kPreset = (kExamples / "demo.preset").string();

int64_t Sixteenth(int j) { return static_cast<int64_t>(5512.5 * j); }

std::string Generator() { return (std::filesystem::path(kTool).parent_path() / "zendrik-make-examples").string(); }

TEST(Examples, TheGeneratorWritesTheFilesInTheRepository) {
    const ScratchFolder folder;
    const Outcome o = RunProgram(Generator(), {kPlugin, folder.path().string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* name : {"drumloop.wav", "demo.mid", "demo.preset"}) {
        const std::vector<uint8_t> committed = ReadBytes((kExamples / name).string());
        EXPECT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(ReadBytes(folder.File(name)) == committed) << name << " differs from what the generator writes";
    }
    EXPECT_EQ(ReadBytes(kPreset).size(), 15056u);
}

TEST(Examples, TheLoopIsOneBarWithAHitOnEverySixteenth) {
    const Stereo loop = ReadWav(kLoop);
    EXPECT_EQ(loop.rate, 44100);
    EXPECT_EQ(loop.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(loop.frames(), static_cast<size_t>(kLoopFrames));
    // Energy of the sample-to-sample change: the hats' highs, not the kick's ringing body.
    auto brightness = [&](int64_t from, int64_t frames) {
        double sum = 0.0;
        for (int64_t i = from; i < from + frames; ++i) {
            const auto f = static_cast<size_t>((i + kLoopFrames) % kLoopFrames);
            const auto before = static_cast<size_t>((i - 1 + kLoopFrames) % kLoopFrames);
            const double l = loop.left[f] - loop.left[before];
            const double r = loop.right[f] - loop.right[before];
            sum += l * l + r * r;
        }
        return sum;
    };
    for (int j = 0; j < 16; ++j) {
        // The first 10 ms of each sixteenth are brighter than the 10 ms before it.
        EXPECT_GT(brightness(Sixteenth(j), 441), 3.0 * brightness(Sixteenth(j) - 441, 441)) << "sixteenth " << j + 1;
    }
}

Stereo RenderKey(const ScratchFolder& folder, int note, bool withPreset) {
    const std::string out = folder.File("key" + std::to_string(note) + (withPreset ? "p" : "") + ".wav");
    std::vector<std::string> arguments = {"--loop", kLoop, "--notes", std::to_string(note) + "@0:4",
                                          "--tail", "0",   "--out",   out};
    if (withPreset) arguments.insert(arguments.end(), {"--preset", kPreset});
    const Outcome o = RunTool(arguments);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    return ReadWav(out);
}

double LargestDifference(const Stereo& a, const Stereo& b, int64_t from, int64_t to) {
    double largest = 0.0;
    for (int64_t i = from; i < to; ++i) {
        const auto f = static_cast<size_t>(i);
        largest = std::fmax(largest, std::fabs(a.left[f] - b.left[f]));
        largest = std::fmax(largest, std::fabs(a.right[f] - b.right[f]));
    }
    return largest;
}

TEST(Examples, EachDemoKeyChangesOnlyItsSixteenths) {
    const ScratchFolder folder;
    const Stereo recorded = RenderKey(folder, 36, false);
    ASSERT_EQ(recorded.frames(), static_cast<size_t>(kLoopFrames));
    struct Key {
        int note;
        std::set<int> changed;  // sixteenths, from 0
    };
    const Key keys[] = {
        {36, {}},                           // the default pattern: the loop as recorded
        {37, {12, 13, 14, 15}},             // the last beat backwards
        {38, {0, 4, 8, 12}},                // kicks and snares pitched down
        {39, {9, 10, 11, 12, 13, 14, 15}},  // beat 3 repeats its kick, beat 4 its snare, cut short
        {40, {1, 3, 5, 7, 9, 11, 13, 15}},  // swung offbeats
    };
    for (const Key& key : keys) {
        const Stereo played = RenderKey(folder, key.note, true);
        ASSERT_EQ(played.frames(), static_cast<size_t>(kLoopFrames)) << key.note;
        for (int j = 0; j < 16; ++j) {
            const double difference = LargestDifference(played, recorded, Sixteenth(j) + kAttack, Sixteenth(j + 1));
            if (key.changed.count(j)) {
                EXPECT_GT(difference, 0.01) << "note " << key.note << ", sixteenth " << j;
            } else {
                EXPECT_LT(difference, 1e-5) << "note " << key.note << ", sixteenth " << j;
            }
        }
    }
}

// Where a demo key plays a part: output frame played + k is loop frame from + k
// (forwards) or from - k (backwards), after the attack and before the note ends.
struct PartPlayed {
    int note;
    int64_t played;
    int64_t from;
    int direction;
    int64_t frames;
    int64_t silentFrom;  // silence from here up to `played`: the gap before a late note; -1 for none
};

TEST(Examples, EachDemoKeyPlaysItsPartsWhereThePresetPutsThem) {
    const PartPlayed cases[] = {
        // The last beat backwards: sixteenth 13 plays part 16 from the loop's end.
        {37, Sixteenth(12), kLoopFrames, -1, 5000, -1},
        // Beat 3 repeats its kick: sixteenth 10 plays part 9 again.
        {39, Sixteenth(9), Sixteenth(8), 1, 5000, -1},
        // Beat 4 repeats its snare, cut to half a sixteenth less the swing's pull.
        {39, Sixteenth(13), Sixteenth(12), 1, 1800, -1},
        // The second sixteenth starts on grid step 3, 8268 frames, moved back by
        // 40/240 of a 5512.5-frame part: 918.75 frames, after a gap.
        {40, 7349, Sixteenth(1), 1, 1800, Sixteenth(1) + kAttack},
    };
    const ScratchFolder folder;
    const Stereo loop = ReadWav(kLoop);
    for (const PartPlayed& c : cases) {
        const Stereo out = RenderKey(folder, c.note, true);
        ASSERT_EQ(out.frames(), static_cast<size_t>(kLoopFrames)) << c.note;
        double gap = 0.0;
        for (int64_t i = c.silentFrom; c.silentFrom >= 0 && i < c.played; ++i) {
            gap = std::fmax(gap, std::fabs(out.left[static_cast<size_t>(i)]));
        }
        EXPECT_EQ(gap, 0.0) << "note " << c.note;
        double off = 0.0;
        for (int64_t k = kAttack; k < c.frames; ++k) {
            const auto played = static_cast<size_t>(c.played + k);
            const auto read = static_cast<size_t>(c.from + c.direction * k);
            off = std::fmax(off, std::fabs(out.left[played] - loop.left[read]));
            off = std::fmax(off, std::fabs(out.right[played] - loop.right[read]));
        }
        EXPECT_LT(off, 1e-5) << "note " << c.note << " at frame " << c.played;
    }
}

}  // namespace
}  // namespace zrender::testing
