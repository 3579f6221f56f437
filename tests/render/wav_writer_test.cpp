// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV writer, read back with libsndfile.
#include "tools/render/wav_writer.h"

#include <cmath>

#include "tests/render/render_fixture.h"
#include "tools/render/input_error.h"

namespace zrender::testing {
namespace {

// A sample and the integers it becomes: scaled by 2^15 or 2^23, halfway values
// rounded to the even neighbour, limited to the format's range; non-numbers are 0.
struct Sample {
    float value;
    int32_t pcm16;
    int32_t pcm24;
};

const Sample kSamples[] = {
    {0.0f, 0, 0},
    {0.5f, 16384, 4194304},
    {-0.5f, -16384, -4194304},
    {0.25f, 8192, 2097152},
    {0.75f, 24576, 6291456},
    {0.1f, 3277, 838861},  // 3276.8, 838860.8
    {-0.1f, -3277, -838861},
    {1e-6f, 0, 8},  // 0.033, 8.39
    {1.0f, 32767, 8388607},
    {-1.0f, -32768, -8388608},
    {1.5f, 32767, 8388607},
    {-2.0f, -32768, -8388608},
    {NAN, 0, 0},
    {INFINITY, 0, 0},
    {2.5f / 32768, 2, 640},  // a tie in 16 bits: 2.5 goes down to 2
    {-2.5f / 32768, -2, -640},
    {3.5f / 32768, 4, 896},  // 3.5 goes up to 4
    {-3.5f / 32768, -4, -896},
    {0.5f / 8388608, 0, 0},  // a tie in 24 bits: 0.5 goes to 0
    {-1.5f / 8388608, 0, -2},
    {-2.5f / 8388608, 0, -2},
    {1.5f / 8388608, 0, 2},
};

TEST(WavWriter, EachFormatReadsBackAsWritten) {
    // Taken from the table, so added rows are tested without further change; the first block below
    // needs at least 4 of them.
    constexpr size_t kFrames = std::size(kSamples);
    std::vector<float> left, right;  // the right channel holds the samples backwards
    for (size_t i = 0; i < kFrames; ++i) {
        left.push_back(kSamples[i].value);
        right.push_back(kSamples[kFrames - 1 - i].value);
    }
    struct Case {
        SampleFormat format;
        int subtype;
        // The factor that turns the reader's floats back into the stored integers.
        double fullScale;  // 0: float
    };
    const Case cases[] = {
        {SampleFormat::Float32, SF_FORMAT_FLOAT, 0.0},
        {SampleFormat::Pcm16, SF_FORMAT_PCM_16, 32768.0},
        {SampleFormat::Pcm24, SF_FORMAT_PCM_24, 8388608.0},
    };
    for (const Case& c : cases) {
        // A new folder for each format, so that the count of one file at the end holds each time.
        const ScratchFolder folder;
        const std::string path = folder.File("out.wav");
        {
            WavWriter writer(path, c.format, 48000);
            // Two blocks, so that the header must count both.
            writer.Append(left.data(), right.data(), 4);
            writer.Append(left.data() + 4, right.data() + 4, kFrames - 4);
            writer.Finish();
        }
        const Stereo s = ReadWav(path);
        ASSERT_EQ(s.frames(), kFrames) << static_cast<int>(c.format);
        EXPECT_EQ(s.rate, 48000);
        // Compares the whole format word, so the container must be plain WAV as well as the sample
        // type right.
        EXPECT_EQ(s.format, SF_FORMAT_WAV | c.subtype);
        for (size_t i = 0; i < kFrames; ++i) {
            for (const auto& [sample, read] :
                 {std::pair{kSamples[i], s.left[i]}, std::pair{kSamples[kFrames - 1 - i], s.right[i]}}) {
                if (c.format == SampleFormat::Float32) {
                    // Float samples are not limited: 1.5 must come back as 1.5, and only
                    // infinities and non-numbers turn into 0.
                    EXPECT_EQ(read, std::isfinite(sample.value) ? sample.value : 0.0f) << "frame " << i;
                } else {
                    const int32_t expected = c.format == SampleFormat::Pcm16 ? sample.pcm16 : sample.pcm24;
                    // An exact comparison is sound here: a float holds each 24-bit integer divided
                    // by a power of two without rounding.
                    EXPECT_EQ(read * c.fullScale, expected)
                        << "format " << static_cast<int>(c.format) << ", " << sample.value;
                }
            }
        }
        EXPECT_EQ(FilesIn(folder.path()).size(), 1u) << "the temporary file is gone";
    }
}

TEST(WavWriter, NothingAppearsUnderTheTargetNameUntilFinished) {
    const ScratchFolder folder;
    const std::string path = folder.File("out.wav");
    WriteBytes(path, {'o', 'l', 'd'});
    const float samples[64] = {};
    {
        WavWriter writer(path, SampleFormat::Pcm16, 44100);
        writer.Append(samples, samples, 64);
        EXPECT_EQ(ReadText(path), "old");
        // The old file and the temporary one, which lies in the same folder as the target.
        EXPECT_EQ(FilesIn(folder.path()).size(), 2u);
    }
    // Dropped unfinished: the old file stays, the temporary one is removed.
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FilesIn(folder.path()).size(), 1u);

    // This writer is still alive when the file is read back, so Finish alone must complete the
    // file and put it in place of the old one.
    WavWriter writer(path, SampleFormat::Pcm16, 44100);
    writer.Append(samples, samples, 64);
    writer.Finish();
    EXPECT_EQ(ReadWav(path).frames(), 64u);
}

TEST(WavWriter, AFolderThatIsNotThereIsAClearError) {
    const ScratchFolder folder;
    try {
        // The constructor itself must throw, so a bad path shows up before any samples are handed
        // over. An exception of another type would pass the handler below and fail the test.
        WavWriter writer(folder.File("missing/out.wav"), SampleFormat::Float32, 44100);
        ADD_FAILURE() << "created";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot create"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zrender::testing
