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

std::string Generator() {
    return (std::filesystem::path(kTool).parent_path() / "zendrik-make-examples").string();
}

TEST(Examples, TheGeneratorWritesTheFilesInTheRepository) {
    const ScratchFolder folder;
    const Outcome o = RunProgram(Generator(), {kPlugin, folder.path().string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* name : {"drumloop.wav", "demo.mid", "demo.preset"}) {
        const std::vector<uint8_t> committed = ReadBytes((kExamples / name).string());
        EXPECT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(ReadBytes(folder.File(name)) == committed)
            << name << " differs from what the generator writes";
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
        EXPECT_GT(brightness(Sixteenth(j), 441), 3.0 * brightness(Sixteenth(j) - 441, 441))
            << "sixteenth " << j + 1;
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
            const double difference =
                LargestDifference(played, recorded, Sixteenth(j) + kAttack, Sixteenth(j + 1));
            if (key.changed.count(j)) {
                EXPECT_GT(difference, 0.01) << "note " << key.note << ", sixteenth " << j;
            } else {
                EXPECT_LT(difference, 1e-5) << "note " << key.note << ", sixteenth " << j;
            }
        }
    }
}

TEST(Examples, SwungOffbeatsComeAThirdOfASixteenthLateAfterAGap) {
    const ScratchFolder folder;
    const Stereo swung = RenderKey(folder, 40, true);
    const Stereo loop = ReadWav(kLoop);
    ASSERT_EQ(swung.frames(), static_cast<size_t>(kLoopFrames));
    // The second sixteenth starts on grid step 3, 8268 frames, moved back by 40/240
    // of a 5512.5-frame part: 918.75 frames.
    const int64_t late = 7349;
    double gap = 0.0;
    for (int64_t i = Sixteenth(1) + kAttack; i < late; ++i) {
        gap = std::fmax(gap, std::fabs(swung.left[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(gap, 0.0);
    double off = 0.0;
    for (int64_t k = kAttack; k < 1800; ++k) {
        off = std::fmax(off, std::fabs(swung.left[static_cast<size_t>(late + k)] -
                                       loop.left[static_cast<size_t>(Sixteenth(1) + k)]));
    }
    EXPECT_LT(off, 1e-5);
}

TEST(Examples, TheReversedBeatPlaysTheLoopsEndBackwards) {
    const ScratchFolder folder;
    const Stereo reversed = RenderKey(folder, 37, true);
    const Stereo loop = ReadWav(kLoop);
    ASSERT_EQ(reversed.frames(), static_cast<size_t>(kLoopFrames));
    double off = 0.0;
    for (int64_t k = kAttack; k < 5000; ++k) {
        const auto played = static_cast<size_t>(Sixteenth(12) + k);
        off = std::fmax(off,
                        std::fabs(reversed.left[played] - loop.left[static_cast<size_t>(kLoopFrames - k)]));
    }
    EXPECT_LT(off, 1e-5);
}

}  // namespace
}  // namespace zrender::testing
