// SPDX-License-Identifier: GPL-3.0-or-later
// The slices and the MIDI file: the loop's own bytes between its markers, and
// one note per part at its start, as the renderer's MIDI reader reads it.
#include <filesystem>
#include <fstream>

#include "editor/kit/png_file.h"
#include "engine/wave_format.h"
#include "engine/wave_reader.h"
#include "tests/slice/slice_fixture.h"
#include "tools/render/midi_file.h"

namespace zslice::testing {
namespace {

constexpr int32_t kRate = 44100;

// Pairs a file's raw bytes with the layout parsed from the same file. The layout's offsets count
// from the start of the file, so both methods can use them directly as indexes into `bytes`.
struct Wave {
    zendrik::WaveLayout layout;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> Format() const {
        const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(layout.formatOffset);
        return {at, at + layout.formatSize};
    }
    // Returns the stored bytes of frames `from` up to but not including `to`. With 16-bit stereo a
    // frame takes 4 bytes, so frames 10 to 20 are bytes 40 to 80 of the data. Nothing is checked
    // against the end of `bytes`, so the range must lie inside the loop.
    std::vector<uint8_t> Frames(int32_t from, int32_t to) const {
        const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(layout.dataOffset);
        return {at + from * layout.blockAlign, at + to * layout.blockAlign};
    }
};

// Parses the layout from a stream, then reads the whole file again as bytes. The check is an
// EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
Wave ReadWave(const std::string& path) {
    Wave wave;
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(zendrik::ParseWaveLayout(file, wave.layout), zendrik::WaveProblem::none) << path;
    wave.bytes = ReadBytes(path);
    return wave;
}

// Reads one channel through the engine's own reader: 0 is the left one, any other number the right
// one. The samples are copied into the result before the local reader is destroyed. A file that
// cannot be read gives an empty vector.
std::vector<float> Samples(const std::string& path, int channel) {
    zendrik::WaveReader reader;
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = 0;
    int32_t rate = 0;
    if (!reader.ReadWave(path.c_str(), left, right, frames, rate)) return {};
    const float* samples = channel == 0 ? left : right;
    return {samples, samples + frames};
}

TEST(Exports, EachSliceHoldsTheLoopsOwnBytesFromItsMarkerToTheNext) {
    // The loops differ in channels and encoding, so a frame takes 4, 3 and 8 bytes in turn; a cut
    // that assumed one frame size would fail in the others.
    const TestLoop loops[] = {
        {88200, kRate, 2, Encoding::Pcm16, Sixteenths(88200, 1)},
        {88200, 48000, 1, Encoding::Pcm24, Sixteenths(88200, 1, 0.3)},
        {88200, kRate, 2, Encoding::Float32, Sixteenths(88200, 1, 0.0, 7000)},
    };
    for (const TestLoop& l : loops) {
        const ScratchFolder folder;
        const std::string loop = folder.File("beat.wav");
        WriteLoop(loop, l);
        // Asking for 8 parts fixes the names looked up below, beat-01 to beat-08, and means that
        // the marks must reach up to index 8, the end of the last part.
        const Outcome o = RunSlice({loop, "--parts", "8", "--export-slices", folder.File("slices")});
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const std::vector<int32_t> marks = MarksFile(loop);
        const Wave original = ReadWave(loop);
        size_t slices = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.File("slices"))) {
            (void)entry;
            // Counting the folder's entries catches surplus files, which the lookup by name below
            // would miss.
            ++slices;
        }
        EXPECT_EQ(slices, 8u);
        for (int p = 0; p < 8; ++p) {
            const std::string slice = folder.File("slices/beat-0" + std::to_string(p + 1) + ".wav");
            const Wave part = ReadWave(slice);
            EXPECT_EQ(part.Format(), original.Format()) << slice;
            EXPECT_EQ(part.layout.frames, marks[p + 1] - marks[p]) << slice;
            EXPECT_EQ(part.Frames(0, part.layout.frames), original.Frames(marks[p], marks[p + 1])) << slice;
            for (int c = 0; c < l.channels; ++c) {
                const std::vector<float> all = Samples(loop, c);
                EXPECT_EQ(Samples(slice, c), std::vector<float>(all.begin() + marks[p], all.begin() + marks[p + 1]))
                    << slice << " as the plug-in reads it";
            }
        }
    }
}

TEST(Exports, TheMidiFileReplaysThePartsAtTheLoopsTempo) {
    const ScratchFolder folder;
    const std::string loop = folder.File("beat.wav");
    // Two bars at 90 BPM, the first hit after a short silence.
    WriteLoop(loop, {235200 + 3000, kRate, 2, Encoding::Pcm16, Sixteenths(235200 + 3000, 2, 0.0, 3000)});
    const Outcome o = RunSlice({loop, "--midi", folder.File("beat.mid"), "--preset", folder.File("beat.preset")});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Two bars are 8 beats of 29400 frames, 235200 in all, and 3000 frames of silence make 238200.
    // A first marker at exactly 3000 gives 90 BPM; one 44 frames earlier stretches the two bars to
    // 235244 frames, about 89.983 BPM.
    const std::vector<int32_t> marks = MarksFile(loop);
    const std::vector<int32_t> starts = PartStarts(marks, 238200);
    float tempo;
    // The four bytes are copied because they need not be aligned for a float. The vector from
    // ReadBytes is a temporary that lives until the end of this statement, long enough for the
    // copy.
    std::memcpy(&tempo, ReadBytes(folder.File("beat.preset")).data() + 0x284, 4);
    // The tempo at which two bars last from the first part's marker to the end.
    EXPECT_NEAR(tempo, 90.0 * 235200 / (238200 - marks[0]), 0.001);
    EXPECT_NE(o.out.find("2 bars at "), std::string::npos) << o.out;

    const zrender::Score score = zrender::ReadMidiFile(folder.File("beat.mid"));
    ASSERT_EQ(score.tempos.size(), 1u);
    // MIDI states tempo in whole microseconds per quarter note: 90 BPM becomes 666667 and reads
    // back as about 89.99996, so the two can't be compared for equality.
    EXPECT_NEAR(score.tempos[0].bpm, tempo, 0.01);
    std::vector<const zrender::TimedEvent*> ons;
    std::vector<const zrender::TimedEvent*> offs;
    // A note-on with velocity 0 counts as a note-off, as MIDI defines it. Whatever is not a
    // sounding note-on lands in `offs`, so a stray event of another kind breaks the size check
    // below. The pointers refer into `score.events`, which must not change while they are used.
    for (const zrender::TimedEvent& e : score.events)
        ((e.status & 0xF0) == 0x90 && e.data2 > 0 ? ons : offs).push_back(&e);
    ASSERT_EQ(ons.size(), starts.size());
    ASSERT_EQ(offs.size(), starts.size());
    // The tolerance of 0.0005 s is about 22 frames at this rate. A part's note ends at the next
    // marker, so the last one reads the mark that follows the last start.
    for (size_t p = 0; p < starts.size(); ++p) {
        EXPECT_EQ(ons[p]->data1, 36 + p) << "notes from 36 up in time order";
        EXPECT_NEAR(ons[p]->seconds, starts[p] / double{kRate}, 0.0005) << "part " << p + 1;
        EXPECT_EQ(offs[p]->data1, 36 + p);
        EXPECT_NEAR(offs[p]->seconds, marks[p + 1] / double{kRate}, 0.0005) << "held up to the next part";
    }
}

// The picture shows a line for each marker where it lies in the loop, in the
// colour of a part the groove reaches, or in red for one it cannot.
TEST(Exports, ThePictureShowsEachMarkerWhereItLies) {
    struct Case {
        const char* what;
        std::vector<TestHit> hits;
        std::vector<std::string> options;
        bool reached;
    };
    const Case cases[] = {
        {"even eighths", Sixteenths(88200, 1), {"--parts", "8"}, true},
        {"hits crowded into the first quarter",
         {{0, 0.9f}, {3000, 0.9f}, {6000, 0.9f}, {9000, 0.9f}, {44100, 0.9f}},
         {},
         false},
    };
    constexpr uint32_t kMarkerColour = 0xFFDC00;
    constexpr uint32_t kOutOfReachColour = 0xFF4646;
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const std::string loop = folder.File("beat.wav");
        WriteLoop(loop, {88200, kRate, 2, Encoding::Pcm16, c.hits});
        std::vector<std::string> arguments = {loop, "--picture", folder.File("beat.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome o = RunSlice(arguments);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find("  wrote " + folder.File("beat.png") + "\n"), std::string::npos) << o.out;
        const auto picture = zendrik::ReadPngFile(folder.File("beat.png"));
        ASSERT_TRUE(picture.has_value()) << c.what;
        const std::vector<int32_t> starts = PartStarts(MarksFile(loop), 88200);
        std::vector<int> lines;  // the columns of marker lines, between the numbers and the wave
        bool anyOutOfReach = false;
        for (int x = 0; x < picture->width; ++x) {
            // The mask drops the top byte, leaving the three colour bytes that the constants above
            // hold.
            const uint32_t colour = picture->at(x, 19) & 0xFFFFFF;
            // Each matching column adds an entry, so the size check below also requires every
            // marker line to be one pixel wide at this row.
            if (colour == kMarkerColour || colour == kOutOfReachColour) lines.push_back(x);
            anyOutOfReach |= colour == kOutOfReachColour;
        }
        ASSERT_EQ(lines.size(), starts.size()) << c.what;
        for (size_t p = 0; p < starts.size(); ++p) {
            // Maps the loop onto columns 0 to width - 1, rounding down: in a picture 1001 wide,
            // frame 44100 falls at 44100 * 1000 / 88200 = 500. The product is taken in 64 bits so
            // that a wide picture can't overflow it. Lines were gathered from left to right, so
            // the starts must be in rising order to match.
            EXPECT_EQ(lines[p], static_cast<int>(int64_t{starts[p]} * (picture->width - 1) / 88200))
                << c.what << " part " << p + 1;
        }
        // One red line is enough for the crowded case, while the even case must have none.
        EXPECT_EQ(anyOutOfReach, !c.reached) << c.what;
    }
}

}  // namespace
}  // namespace zslice::testing
