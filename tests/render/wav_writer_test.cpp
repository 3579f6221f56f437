// The WAV writer, read back with libsndfile.
#include "tools/render/wav_writer.h"

#include <cmath>

#include "tests/render/render_fixture.h"
#include "tools/render/input_error.h"

namespace zrender::testing {
namespace {

TEST(WavWriter, EachFormatReadsBackAsWritten) {
    // Halfway values of both integer formats: ties round to the even integer.
    const float left[] = {0.0f, 0.5f, -0.5f, -1.0f, 0.25f, 1.5f, -2.0f, NAN, 1.0f,
                          2.5f / 32768, -3.5f / 32768, 0.5f / 8388608, -1.5f / 8388608};
    const float right[] = {0.1f, -0.1f, 1e-6f, 0.75f, -0.75f, 0.0f, 0.0f, INFINITY, -1.0f,
                           -2.5f / 32768, 3.5f / 32768, -2.5f / 8388608, 1.5f / 8388608};
    constexpr size_t kFrames = std::size(left);
    struct Case {
        SampleFormat format;
        int subtype;
        double fullScale;  // 0: float, stored as it is apart from non-numbers
    };
    const Case cases[] = {
        {SampleFormat::Float32, SF_FORMAT_FLOAT, 0.0},
        {SampleFormat::Pcm16, SF_FORMAT_PCM_16, 32768.0},
        {SampleFormat::Pcm24, SF_FORMAT_PCM_24, 8388608.0},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder;
        const std::string path = folder.File("out.wav");
        {
            WavWriter writer(path, c.format, 48000);
            // Two blocks, so that the header must count both.
            writer.Append(left, right, 4);
            writer.Append(left + 4, right + 4, kFrames - 4);
            writer.Finish();
        }
        const Stereo s = ReadWav(path);
        ASSERT_EQ(s.frames(), kFrames) << static_cast<int>(c.format);
        EXPECT_EQ(s.rate, 48000);
        EXPECT_EQ(s.format, SF_FORMAT_WAV | c.subtype);
        for (size_t i = 0; i < kFrames; ++i) {
            for (const auto& [written, read] :
                 {std::pair{left[i], s.left[i]}, std::pair{right[i], s.right[i]}}) {
                const double finite = std::isfinite(written) ? written : 0.0;
                double expected = finite;
                if (c.fullScale > 0.0) {
                    expected =
                        std::clamp(std::nearbyint(finite * c.fullScale), -c.fullScale, c.fullScale - 1) /
                        c.fullScale;
                }
                EXPECT_FLOAT_EQ(read, static_cast<float>(expected))
                    << "format " << static_cast<int>(c.format) << " frame " << i;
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
        EXPECT_EQ(FilesIn(folder.path()).size(), 2u);
    }
    // Dropped unfinished: the old file stays, the temporary one is removed.
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FilesIn(folder.path()).size(), 1u);

    WavWriter writer(path, SampleFormat::Pcm16, 44100);
    writer.Append(samples, samples, 64);
    writer.Finish();
    EXPECT_EQ(ReadWav(path).frames(), 64u);
}

TEST(WavWriter, AFolderThatIsNotThereIsAClearError) {
    const ScratchFolder folder;
    try {
        WavWriter writer(folder.File("missing/out.wav"), SampleFormat::Float32, 44100);
        ADD_FAILURE() << "created";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot create"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zrender::testing
