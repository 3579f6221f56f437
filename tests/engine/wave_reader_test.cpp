// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wave_reader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zendrik {
namespace {

namespace fs = std::filesystem;

// --- Hand-made files -------------------------------------------------------

std::string Le16(uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// The low half goes first, so 0x12345678 becomes the bytes 78 56 34 12 whatever the byte order of
// the machine running the test.
std::string Le32(uint32_t value) {
    return Le16(static_cast<uint16_t>(value & 0xFFFF)) + Le16(static_cast<uint16_t>(value >> 16));
}

// The size field counts the body without its pad byte: "abc" gives a stated size of 3 but takes 12
// bytes, the id, the size, three characters and a zero. RIFF starts each chunk at an even offset,
// which is what the pad is for.
std::string Chunk(std::string_view id, std::string_view body) {
    std::string chunk = std::string(id) + Le32(static_cast<uint32_t>(body.size())) + std::string(body);
    if (body.size() % 2 == 1) chunk += '\0';
    return chunk;
}

// The stated size covers the form type "WAVE" (the 4) and the chunks, but not the eight bytes of
// "RIFF" and the size itself.
std::string Riff(std::string_view chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

// The fields stand in the order of the fmt chunk, without the byte rate, which FormatBody derives.
// Nothing checks them against each other, so tests can describe formats that contradict
// themselves.
struct Format {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t blockAlign = 4;
    uint16_t bits = 16;
};

constexpr Format kStereo16{};
constexpr Format kMono8{1, 1, 8000, 1, 8};
constexpr Format kMono16{1, 1, 44100, 2, 16};
constexpr Format kMono24{1, 1, 44100, 3, 24};
constexpr Format kMono32{1, 1, 44100, 4, 32};
// Tag 3 marks IEEE float samples, tag 1 integer PCM.
constexpr Format kMonoFloat{3, 1, 44100, 4, 32};

// Gives the 16 bytes of a plain fmt chunk. The byte rate is rate times block align, for the
// default format 44100 * 4 = 176400.
std::string FormatBody(const Format& format) {
    return Le16(format.tag) + Le16(format.channels) + Le32(format.rate) + Le32(format.rate * format.blockAlign) +
           Le16(format.blockAlign) + Le16(format.bits);
}

std::string FmtChunk(const Format& format) { return Chunk("fmt ", FormatBody(format)); }

// The length is given because the literal starts with a zero byte and would otherwise make an
// empty string. With the four bytes of the sub-format tag before it, the tail completes a 16-byte
// GUID.
const std::string kGuidTail("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12);

// WAVE_FORMAT_EXTENSIBLE: cbSize 22, valid bits, channel mask, sub-format GUID.
std::string ExtensibleFmtChunk(Format format, uint16_t subTag, const std::string& guidTail = kGuidTail) {
    // The format is passed by value, so overwriting its tag leaves the shared constants alone. The
    // real tag moves into the sub-format.
    format.tag = 0xFFFE;
    // The 22 announced bytes are 2 for the valid bits, 4 for the channel mask, 4 for the
    // sub-format tag and 12 for the GUID tail. The whole body is 16 + 2 + 22 = 40 bytes.
    return Chunk("fmt ", FormatBody(format) + Le16(22) + Le16(format.bits) + Le32(3) + Le32(subTag) + guidTail);
}

std::string Wave(const Format& format, std::string_view data) { return Riff(FmtChunk(format) + Chunk("data", data)); }

// Copies the bits and not the value, so signed zeros and denormals reach the file unchanged.
std::string FloatBytes(float value) { return Le32(std::bit_cast<uint32_t>(value)); }

// A stereo 16-bit frame of 0.5 left and -0.5 right.
const std::string kHalfFrame("\x00\x40\x00\xC0", 4);

// --- Fixture ---------------------------------------------------------------

class TempDir {
public:
    // The random number in the name keeps test processes that run at the same time out of each
    // other's directories.
    TempDir() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("zendrik_wave_test_" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all does not throw on a file system error. An exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Only joins the path and creates nothing, so tests can also use it to name a file that does
    // not exist.
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The result of one read. It owns nothing: left and right point into the samples held by the
// WaveReader, so they hold good until its next read, or belong to whoever called TakeSamples. The
// frame count starts at -1 so that a count never set differs from an empty file's 0.
struct Loaded {
    bool ok = false;
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = -1;
    int32_t rate = 0;

    // Copies the samples without the closing zero. Call it only after a successful read, since it
    // relies on the pointer and the count.
    std::vector<float> Left() const { return {left, left + frames}; }
    std::vector<float> Right() const { return {right, right + frames}; }
};

// One WaveReader serves all reads within a test. Loops over cases therefore also show that a read,
// or a refusal, leaves nothing behind that disturbs the next.
class WaveReaderTest : public ::testing::Test {
protected:
    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = dir_.File(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone opens the path. Binary mode keeps bytes that look like line ends from
        // being translated on some platforms.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    Loaded Read(const std::string& path) {
        Loaded loaded;
        loaded.ok = sound_.ReadWave(path.c_str(), loaded.left, loaded.right, loaded.frames, loaded.rate);
        return loaded;
    }

    // Each call overwrites the same file, so only the latest bytes are on disk.
    Loaded ReadBytes(std::string_view bytes) { return Read(Write("fixture.wav", bytes)); }

    TempDir dir_;
    WaveReader sound_;
};

// --- Conversion ------------------------------------------------------------

struct ConversionCase {
    const char* label;
    std::string file;
    float expected;
};

// Integers are divided by half their range, so full scale is reached at the bottom and just missed
// at the top: 16-bit gives -32768 / 32768 = -1 and 32767 / 32768. 8-bit samples are unsigned
// around 0x80, so 0xFF is 127 / 128 = 0.9921875. The s suffix keeps zero bytes that would end a
// plain literal.
TEST_F(WaveReaderTest, ConvertsEverySampleFormat) {
    using std::string_literals::operator""s;
    // 0x01000003 is 16777219. Above 2^24 floats lie 2 apart, so it falls midway between 16777218
    // and 16777220, and the tie goes to the one with the even mantissa. Truncation would give
    // 16777218.
    const float nearestOf0x01000003 = std::ldexp(16777220.0f, -31);  // ties to even, not truncated
    const ConversionCase cases[] = {
        {"8-bit middle", Wave(kMono8, "\x80"), 0.0f},
        {"8-bit lowest", Wave(kMono8, "\x00"s), -1.0f},
        {"8-bit highest", Wave(kMono8, "\xFF"), 0.9921875f},
        {"16-bit half", Wave(kMono16, "\x00\x40"s), 0.5f},
        {"16-bit lowest", Wave(kMono16, "\x00\x80"s), -1.0f},
        {"16-bit highest", Wave(kMono16, "\xFF\x7F"), 0.999969482421875f},
        {"16-bit low byte first", Wave(kMono16, "\x01\x00"s), 1.0f / 32768},
        {"24-bit half", Wave(kMono24, "\x00\x00\x40"s), 0.5f},
        {"24-bit lowest", Wave(kMono24, "\x00\x00\x80"s), -1.0f},
        {"24-bit smallest step", Wave(kMono24, "\x01\x00\x00"s), std::ldexp(1.0f, -23)},
        {"32-bit half", Wave(kMono32, "\x00\x00\x00\x40"s), 0.5f},
        {"32-bit lowest", Wave(kMono32, "\x00\x00\x00\x80"s), -1.0f},
        {"32-bit highest rounds up", Wave(kMono32, "\xFF\xFF\xFF\x7F"), 1.0f},
        {"32-bit smallest step", Wave(kMono32, "\x01\x00\x00\x00"s), std::ldexp(1.0f, -31)},
        {"32-bit rounds to nearest", Wave(kMono32, "\x03\x00\x00\x01"s), nearestOf0x01000003},
        {"float as is", Wave(kMonoFloat, "\x00\x00\x80\x3E"s), 0.25f},
        {"float denormal as is", Wave(kMonoFloat, "\x01\x00\x00\x00"s), std::numeric_limits<float>::denorm_min()},
        {"float NaN", Wave(kMonoFloat, "\x00\x00\xC0\x7F"s), 0.0f},
        {"float +infinity", Wave(kMonoFloat, "\x00\x00\x80\x7F"s), 0.0f},
        {"float -infinity", Wave(kMonoFloat, "\x00\x00\x80\xFF"s), 0.0f},
        {"extensible PCM", Riff(ExtensibleFmtChunk(kMono24, 1) + Chunk("data", "\x00\x00\x40"s)), 0.5f},
        {"extensible float", Riff(ExtensibleFmtChunk(kMonoFloat, 3) + Chunk("data", "\x00\x00\x80\x3E"s)), 0.25f},
        {"extensible float beyond full scale",
         Riff(ExtensibleFmtChunk(kMonoFloat, 3) + Chunk("data", FloatBytes(1e6f))), 1.0f},
        {"24-bit in a 32-bit container", Riff(ExtensibleFmtChunk(kMono32, 1) + Chunk("data", "\x00\x00\x00\x40"s)),
         0.5f},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Loaded loaded = ReadBytes(c.file);
        ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
        ASSERT_EQ(loaded.frames, 1);
        EXPECT_EQ(loaded.left[0], c.expected);
    }
}

// Every sample word of every format, in files long enough for the block
// conversion and with a remainder after it, against the conversion spelt out
// one sample at a time: the word divided by 2^31 in double precision; floats
// that are not finite as silence, the others clamped to full scale.
float ReferenceSample(const unsigned char* bytes, int sampleBytes, bool isFloat) {
    uint32_t word = 0;
    // The bytes end up at the top of the word whatever the sample size: two bytes are shifted by
    // 16 and 24, three by 8, 16 and 24. The sign thus always lands in bit 31, and one divisor fits
    // all sizes.
    for (int b = 0; b < sampleBytes; ++b) word |= uint32_t{bytes[b]} << (32 - 8 * (sampleBytes - b));
    if (isFloat) {
        const float value = std::bit_cast<float>(word);
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    // 8-bit samples are unsigned. Flipping the top bit moves the middle 0x80 to 0 and the lowest
    // 0x00 to -2^31, which becomes -1.
    if (sampleBytes == 1) word ^= 0x80000000u;
    // A double holds each 32-bit integer exactly, so the only rounding is the one to float at the
    // end.
    return static_cast<float>(static_cast<int32_t>(word) / 2147483648.0);
}

TEST_F(WaveReaderTest, BlockConversionMatchesTheSampleBySampleConversionToTheBit) {
    std::mt19937 random(16);
    // That makes 343 frames, an odd number, so a mono file leaves a remainder for any even block
    // size.
    constexpr int kFrames = 64 * 5 + 23;
    for (const bool isFloat : {false, true}) {
        for (const int sampleBytes : {1, 2, 3, 4}) {
            // Float exists here in four bytes only. Four integer sizes and one float size, each in
            // mono and stereo, make ten files.
            if (isFloat && sampleBytes != 4) continue;
            for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
                SCOPED_TRACE(std::to_string(sampleBytes) + " bytes, " + (isFloat ? "float, " : "") +
                             std::to_string(channels) + " channels");
                const auto align = static_cast<uint16_t>(sampleBytes * channels);
                const Format format{static_cast<uint16_t>(isFloat ? 3 : 1), channels, 44100, align,
                                    static_cast<uint16_t>(8 * sampleBytes)};
                std::string data(static_cast<std::size_t>(kFrames * align), '\0');
                // Random bytes read as floats cover the whole range of exponents, so many lie far
                // beyond full scale and must be clamped. The fixed seed makes a failure repeat.
                for (char& byte : data) byte = static_cast<char>(random());
                const Loaded loaded = ReadBytes(Wave(format, data));
                ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
                ASSERT_EQ(loaded.frames, kFrames);
                const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
                for (int i = 0; i < kFrames; ++i) {
                    const float* read[] = {loaded.left, loaded.right};
                    for (int c = 0; c < channels; ++c) {
                        // A frame starts at i * align and a channel at c * sampleBytes within it.
                        // In 24-bit stereo the right sample of frame 2 starts at byte 2 * 6 + 3 =
                        // 15.
                        const float expected =
                            ReferenceSample(bytes + i * align + c * sampleBytes, sampleBytes, isFloat);
                        // The bits are compared because == would take -0.0 for 0.0.
                        ASSERT_EQ(std::bit_cast<uint32_t>(read[c][i]), std::bit_cast<uint32_t>(expected))
                            << "frame " << i << " channel " << c;
                    }
                }
            }
        }
    }
}

// Float files may hold any value; what reaches the host's mix stays within full scale.
TEST_F(WaveReaderTest, FloatSamplesBeyondFullScaleAreClamped) {
    const float max = std::numeric_limits<float>::max();
    // Pairs of the stored value and the value expected back. The nextafter entries are the first
    // floats beyond full scale, so a clamp that begins even slightly late fails.
    const std::pair<float, float> cases[] = {
        {1e6f, 1.0f},
        {-1e6f, -1.0f},
        {3e38f, 1.0f},
        {-max, -1.0f},
        {1.5f, 1.0f},
        {-1.5f, -1.0f},
        {std::nextafter(1.0f, 2.0f), 1.0f},
        {std::nextafter(-1.0f, -2.0f), -1.0f},
    };
    std::string data;
    // The right channel stores the negated value, so each magnitude is tried with both signs and
    // on both channels.
    for (const auto& [stored, played] : cases) data += FloatBytes(stored) + FloatBytes(-played);
    const Loaded loaded = ReadBytes(Wave({3, 2, 44100, 8, 32}, data));
    ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
    ASSERT_EQ(loaded.frames, static_cast<int32_t>(std::size(cases)));
    for (int32_t i = 0; i < loaded.frames; ++i) {
        EXPECT_EQ(loaded.left[i], cases[i].second) << cases[i].first;
        EXPECT_EQ(loaded.right[i], -cases[i].second) << cases[i].first;
    }
}

// A well-formed float loop, full scale, signed zeros and denormals included, is read bit for bit.
TEST_F(WaveReaderTest, FloatSamplesWithinFullScaleAreUnchangedToTheBit) {
    // 1 and -1 lie on the clamp's bounds and have to pass through it unchanged.
    std::vector<float> samples = {1.0f,
                                  -1.0f,
                                  0.0f,
                                  -0.0f,
                                  std::nextafter(1.0f, 0.0f),
                                  std::numeric_limits<float>::denorm_min(),
                                  -std::numeric_limits<float>::min()};
    std::mt19937 random(14);
    std::uniform_real_distribution<float> level(-1.0f, 1.0f);
    while (samples.size() < 4096) samples.push_back(level(random));
    std::string data;
    for (const float sample : samples) data += FloatBytes(sample);
    const Loaded loaded = ReadBytes(Wave(kMonoFloat, data));
    ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
    ASSERT_EQ(loaded.frames, static_cast<int32_t>(samples.size()));
    // memcmp also catches a -0.0 turned into 0.0, which comparing values would let pass.
    EXPECT_EQ(std::memcmp(loaded.left, samples.data(), samples.size() * sizeof(float)), 0);
}

// --- Layout ----------------------------------------------------------------

TEST_F(WaveReaderTest, StereoBlocksFollowEachOtherEachClosedByAZero) {
    constexpr int32_t kFrames = 88200;  // several read blocks
    std::string data;
    for (int32_t i = 0; i < kFrames; ++i) {
        // Left climbs from 0 to 19999 and right falls from -1 to -20000, so frame 5 holds 5 and
        // -6. Swapped channels show at once, and so does a read block shifted by anything but a
        // multiple of 20000 frames.
        data += Le16(static_cast<uint16_t>(i % 20000));
        data += Le16(static_cast<uint16_t>(-(i % 20000) - 1));
    }
    const Loaded loaded = ReadBytes(Wave({1, 2, 48000, 4, 16}, data));

    ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
    ASSERT_EQ(loaded.frames, kFrames);
    EXPECT_EQ(loaded.rate, 48000);
    // Both channels share one allocation: left takes indices 0 to 88199 with its zero at 88200,
    // and right starts at 88201.
    ASSERT_EQ(loaded.right, loaded.left + kFrames + 1);
    for (int32_t i = 0; i < kFrames; ++i) {
        // Dividing by 32768 only changes the exponent, so exact equality is fair.
        ASSERT_EQ(loaded.left[i], static_cast<float>(i % 20000) / 32768) << "frame " << i;
        ASSERT_EQ(loaded.right[i], static_cast<float>(-(i % 20000) - 1) / 32768) << "frame " << i;
    }
    // Index kFrames is one past the last sample but still belongs to the block, so reading it is
    // allowed and gives 0.
    EXPECT_EQ(loaded.left[kFrames], 0.0f);
    EXPECT_EQ(loaded.right[kFrames], 0.0f);
}

TEST_F(WaveReaderTest, MonoPlaysOneBlockOnBothChannels) {
    const Loaded loaded = ReadBytes(Wave(kMono16, std::string("\x00\x40\x00\xC0\x00\x20", 6)));

    ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
    // The right pointer is the left one and not a copy, so a mono file has a single block with a
    // single closing zero.
    EXPECT_EQ(loaded.right, loaded.left);
    EXPECT_EQ(loaded.Left(), (std::vector<float>{0.5f, -0.5f, 0.25f}));
    EXPECT_EQ(loaded.left[3], 0.0f);
}

struct FileCase {
    const char* label;
    std::string file;
};

TEST_F(WaveReaderTest, FindsFormatAndDataWhereverTheyLie) {
    const std::string fmt = FmtChunk(kStereo16);
    const std::string data = Chunk("data", kHalfFrame);
    std::string riffSizeZero = Riff(fmt + data);
    // Bytes 4 to 7 hold the RIFF size. With 0 there, the reader has to find the chunks without
    // trusting that field.
    riffSizeZero.replace(4, 4, Le32(0));
    // In the odd chunk case, skipping three bytes instead of four would make the next id a zero
    // byte and "dat", and the data would be missed. With the data first, its place must be
    // remembered until the format is known.
    const FileCase cases[] = {
        {"LIST between format and data", Riff(fmt + Chunk("LIST", "INFO" + Chunk("ISFT", "zdk")) + data)},
        {"odd chunk with its pad byte before data", Riff(fmt + Chunk("junk", "abc") + data)},
        {"JUNK before the format", Riff(Chunk("JUNK", std::string(28, '\0')) + fmt + data)},
        {"data before the format", Riff(data + fmt)},
        {"RIFF size left at 0 by a streaming writer", riffSizeZero},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Loaded loaded = ReadBytes(c.file);
        ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
        EXPECT_EQ(loaded.Left(), std::vector<float>{0.5f});
        EXPECT_EQ(loaded.Right(), std::vector<float>{-0.5f});
    }
}

TEST_F(WaveReaderTest, SamplesLieBackToBackWhenTheBlockAlignHasRoomToSpare) {
    // The block align of 5 sets the frame count, 10 / 5 = 2, which is why "xy" is there: 8 bytes
    // would give one frame. The samples are still read two bytes apart, so the second frame starts
    // at byte 4 and not at 5.
    const Loaded loaded = ReadBytes(Wave({1, 2, 44100, 5, 16}, kHalfFrame + kHalfFrame + "xy"));

    ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
    EXPECT_EQ(loaded.Left(), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(loaded.Right(), (std::vector<float>{-0.5f, -0.5f}));
}

// --- Size of the data ------------------------------------------------------

TEST_F(WaveReaderTest, FrameCountIsTheDataSizeInWholeBlocks) {
    struct SizeCase {
        std::string data;
        int32_t frames;
    };
    // Three bytes are less than one block of 4 and give no frame; nine give 9 / 4 = 2 and the last
    // byte is dropped. Empty data is no error.
    const SizeCase cases[] = {{"", 0}, {"abc", 0}, {kHalfFrame + kHalfFrame + "x", 2}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.data.size());
        const Loaded loaded = ReadBytes(Wave(kStereo16, c.data));
        ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
        EXPECT_EQ(loaded.frames, c.frames);
        // Holds for 0 frames too: each channel is then nothing but its closing zero, with right
        // one behind left.
        ASSERT_EQ(loaded.right, loaded.left + c.frames + 1);
        EXPECT_EQ(loaded.left[c.frames], 0.0f);
        EXPECT_EQ(loaded.right[c.frames], 0.0f);
    }
}

// The data chunk promises more than the file holds.
std::string CutShort(const Format& format, uint32_t statedSize, std::string_view data) {
    // Chunk would write the true size, so the data header is put together by hand. The RIFF size
    // around it still matches the bytes present.
    return Riff(FmtChunk(format) + "data" + Le32(statedSize) + std::string(data));
}

// A data chunk that claims more than the file holds gets the whole frames the
// file holds after the data's start: the claim decides nothing about memory.
TEST_F(WaveReaderTest, FramesAreLimitedToWhatTheFileHolds) {
    // Fifteen bytes: three whole frames of 4 and three bytes of a fourth, which must not become a
    // frame.
    const std::string threeFramesAndAHalf = kHalfFrame + kHalfFrame + kHalfFrame + std::string("\x00\x20\x01", 3);
    struct ShortCase {
        const char* label;
        std::string file;
        int32_t frames;
    };
    // The count follows from the bytes present: 400 bytes of 16-bit mono are 200 frames, whatever
    // the claim, and 61 bytes in blocks of 6 are 10. The 444 bytes are 12 of RIFF header, 24 of
    // format chunk, 8 of data header and 400 of samples.
    const ShortCase cases[] = {
        {"stereo, a half frame at the end", CutShort(kStereo16, 40, threeFramesAndAHalf), 3},
        {"8-bit, one byte of a hundred thousand", CutShort(kMono8, 100000, "\xC0"), 1},
        {"400 MB claimed by 444 bytes", CutShort(kMono16, 400'000'000, std::string(400, '\x10')), 200},
        {"the largest claim", CutShort(kMono16, 0xFFFFFFFE, std::string(400, '\x10')), 200},
        {"a claim and nothing behind it", CutShort(kStereo16, 0x7FFFFFFF, ""), 0},
        {"8-bit, more frames claimed than a 32-bit count holds", CutShort(kMono8, 0xFFFFFFFF, ""), 0},
        {"24-bit stereo claiming 4 GB", CutShort({1, 2, 44100, 6, 24}, 0xFFFFFFFF, std::string(61, '\x20')), 10},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Loaded loaded = ReadBytes(c.file);
        ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
        ASSERT_EQ(loaded.frames, c.frames);
        // The closing zero must stand behind the frames really read and not behind the number
        // claimed.
        EXPECT_EQ(loaded.left[c.frames], 0.0f);
        EXPECT_EQ(loaded.right[c.frames], 0.0f);
    }
    // The file is read again because the later cases have replaced the samples of the first.
    const Loaded stereo = ReadBytes(cases[0].file);
    EXPECT_EQ(stereo.Left(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(stereo.Right(), (std::vector<float>{-0.5f, -0.5f, -0.5f}));
    const Loaded unsignedBytes = ReadBytes(cases[1].file);
    // 0xC0 is 192, and (192 - 128) / 128 = 0.5.
    EXPECT_EQ(unsignedBytes.left[0], 0.5f);
}

// A well-formed file with chunks after its data keeps exactly the declared frames.
TEST_F(WaveReaderTest, DataFollowedByOtherChunksKeepsTheDeclaredFrames) {
    // Behind the data's start the file holds 8 + 8 + 64 = 80 bytes, enough for 20 frames. The
    // declared size must win when it is the smaller of the two.
    const Loaded loaded = ReadBytes(
        Riff(FmtChunk(kStereo16) + Chunk("data", kHalfFrame + kHalfFrame) + Chunk("LIST", std::string(64, 'x'))));
    ASSERT_TRUE(loaded.ok) << sound_.LastMessage();
    EXPECT_EQ(loaded.frames, 2);
}

// --- Refusals --------------------------------------------------------------

struct RefusalCase {
    const char* label;
    std::string file;
    // The first test below expects this text before the path, the second expects it in brackets
    // after it.
    const char* reason;
};

TEST_F(WaveReaderTest, RefusesWhatItCannotPlayWithAMessageNamingTheFile) {
    const std::string data = Chunk("data", kHalfFrame);
    std::string cutExtensible = ExtensibleFmtChunk(kStereo16, 1);
    // Keeps the 8-byte chunk header, the 16 format bytes and the 2-byte extension size, and cuts
    // off the sub-format.
    cutExtensible.resize(8 + 18);
    // The stated chunk size is corrected to 18 so that the data chunk is still found. The refusal
    // then comes from the absent sub-format alone.
    cutExtensible.replace(4, 4, Le32(18));
    // Broken headers, such as 0 channels or a block align of 0, count as "no wave"; well-formed
    // ones that cannot be played get a reason of their own. A block align of 1 for two channels
    // leaves 1 / 2 = 0 bytes for a sample. Three-byte samples are refused only as float, since
    // 24-bit integers are accepted.
    const RefusalCase cases[] = {
        {"other form type", "RIFF" + Le32(16) + "AVI " + FmtChunk(kStereo16), "no wave"},
        {"shorter than a RIFF header", "RIFF\x04", "no wave"},
        {"no format chunk", Riff(data), "no wave"},
        {"format chunk too short", Riff(Chunk("fmt ", FormatBody(kStereo16).substr(0, 14)) + data), "no wave"},
        {"0 channels", Wave({1, 0, 44100, 4, 16}, kHalfFrame), "no wave"},
        {"block align 0", Wave({1, 2, 44100, 0, 16}, kHalfFrame), "no wave"},
        {"3 channels", Wave({1, 3, 44100, 6, 16}, kHalfFrame), "too many channels"},
        {"ADPCM", Wave({2, 2, 44100, 4, 16}, kHalfFrame), "unsupported format"},
        {"5-byte samples", Wave({1, 1, 44100, 5, 40}, "abcde"), "unsupported format"},
        {"block align below the channel count", Wave({1, 2, 44100, 1, 8}, "ab"), "unsupported format"},
        {"64-bit float", Wave({3, 1, 44100, 8, 64}, "abcdefgh"), "unsupported format"},
        {"float of 3 bytes", Wave({3, 1, 44100, 3, 24}, "abc"), "unsupported format"},
        {"extensible of another sub-format", Riff(ExtensibleFmtChunk(kStereo16, 1, std::string(12, 'x')) + data),
         "unsupported format"},
        {"extensible cut short", Riff(cutExtensible + data), "unsupported format"},
        {"no data chunk", Riff(FmtChunk(kStereo16) + Chunk("LIST", "INFO")), "no data"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = Write("refused.wav", c.file);
        EXPECT_FALSE(Read(path).ok);
        EXPECT_EQ(std::string(sound_.LastMessage()), std::string(c.reason) + ": " + path);
        // A refused file leaves no samples to take, neither its own nor those of an earlier read.
        EXPECT_EQ(sound_.TakeSamples(), nullptr);
    }
}

// Files of other kinds, named .wav by mistake, say what they are.
TEST_F(WaveReaderTest, AFileOfAnotherKindIsNamedInTheMessage) {
    // A few leading bytes are enough to tell the kind. Lengths are given wherever a signature
    // contains zero bytes, and MP3 is known both by its tag and by a bare frame header. The text
    // case includes tabs and line ends, which still count as text.
    const RefusalCase cases[] = {
        {"AIFF", "FORM" + std::string("\0\0\0\x2e", 4) + "AIFFCOMM", "an AIFF file"},
        {"AIFF-C", "FORM" + std::string("\0\0\0\x2e", 4) + "AIFCFVER", "an AIFF file"},
        {"FLAC", "fLaC" + std::string("\0\0\0\x22\x10", 5), "a FLAC file"},
        {"Ogg Vorbis", "OggS" + std::string("\0\x02\0\0", 4), "an Ogg file"},
        {"MP3 with a tag", "ID3" + std::string("\x04\0\0\0\0", 5), "an MP3 file"},
        {"MP3 frame", std::string("\xff\xfb\x90\x64\0", 5), "an MP3 file"},
        {"text", "kick.wav\r\nsnare.wav\thats\n", "a text file"},
        {"empty", "", "an empty file"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = Write("other.wav", c.file);
        EXPECT_FALSE(Read(path).ok);
        EXPECT_EQ(std::string(sound_.LastMessage()), "no wave: " + path + " (" + c.reason + ")");
    }
}

TEST_F(WaveReaderTest, MissingFileIsRefusedAndTheOldSamplesAreGone) {
    // A good read comes first, so that there are samples for the failed one to drop.
    ASSERT_TRUE(ReadBytes(Wave(kStereo16, kHalfFrame)).ok);
    const std::string missing = dir_.File("missing.wav");

    EXPECT_FALSE(Read(missing).ok);
    EXPECT_EQ(std::string(sound_.LastMessage()), "can't open: " + missing);
    EXPECT_EQ(sound_.TakeSamples(), nullptr);
}

TEST_F(WaveReaderTest, MessagesAreCutTo524Characters) {
    // A name of 600 characters makes the message exceed the limit whatever the temporary directory
    // is called.
    const std::string missing = dir_.File(std::string(600, 'x'));
    EXPECT_FALSE(Read(missing).ok);
    const std::string message = sound_.LastMessage();
    // The cut takes the end of the path, so the reason at the front survives.
    EXPECT_EQ(message, ("can't open: " + missing).substr(0, 524));
}

TEST_F(WaveReaderTest, TakeSamplesHandsOverTheLastRead) {
    const Loaded first = ReadBytes(Wave(kStereo16, kHalfFrame));
    ASSERT_TRUE(first.ok);

    const auto taken = sound_.TakeSamples();
    // Left is the start of the allocation, so the pointer taken is the one ReadWave reported.
    EXPECT_EQ(taken.get(), first.left);
    // Ownership has moved to the caller, so a second call has nothing to give.
    EXPECT_EQ(sound_.TakeSamples(), nullptr);

    ASSERT_TRUE(ReadBytes(Wave(kMono16, std::string("\x00\x20", 2))).ok);  // must not free what was taken
    EXPECT_EQ(taken[0], 0.5f);
    // With one frame the block holds left, zero, right, zero, which puts the right sample at index
    // 2.
    EXPECT_EQ(taken[2], -0.5f);
}

// --- Against an independent reader ----------------------------------------

struct SoxCase {
    // Serves as the file name and as the test's name, so it may contain only letters, digits and
    // underscores.
    const char* name;
    const char* soxFormat;
    int channels;
    int rate;
    bool withinOneFloatStep;  // writers round 32-bit integers differently
};

class WaveReaderAgainstLibsndfile : public ::testing::TestWithParam<SoxCase> {
protected:
    TempDir dir_;
};

// Samples as libsndfile delivers them, frame by frame with the channels alternating, unlike the
// separate blocks of WaveReader.
struct Interleaved {
    int32_t frames = 0;
    int32_t rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

Interleaved ReadWithLibsndfile(const std::string& path) {
    // libsndfile expects the format field to be zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // The empty result has 0 channels, so a file that cannot be opened fails the caller's channel
    // check.
    if (file == nullptr) return {};
    Interleaved read{static_cast<int32_t>(info.frames), info.samplerate, info.channels, {}};
    read.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    // The readf call counts in frames, so the buffer needs frames times channels floats.
    sf_readf_float(file, read.samples.data(), info.frames);
    sf_close(file);
    return read;
}

// Accepts the same float or its direct neighbour on either side, nothing further away.
bool WithinOneFloatStep(float ours, float theirs) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return ours >= std::nextafter(theirs, -kInf) && ours <= std::nextafter(theirs, kInf);
}

TEST_P(WaveReaderAgainstLibsndfile, ReadsEverySampleAsLibsndfileDoes) {
    const SoxCase& c = GetParam();
    const std::string path = dir_.File(std::string(c.name) + ".wav");
    // In stereo, synth gives the first channel noise and the second a sine, so swapped channels
    // cannot agree by chance.
    const std::string signal = c.channels == 2 ? "whitenoise sine 440" : "whitenoise";
    // -n takes no input file, -D turns off dither and synth 0.5 makes half a second, 22050 frames
    // at 44100. The sox program has to be installed, or the assertion on its exit status fails.
    const std::string command = "sox -V1 -D -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) +
                                " -n " + c.soxFormat + " '" + path + "' synth 0.5 " + signal;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Interleaved theirs = ReadWithLibsndfile(path);
    ASSERT_EQ(theirs.channels, c.channels);

    WaveReader sound;
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = 0;
    int32_t rate = 0;
    ASSERT_TRUE(sound.ReadWave(path.c_str(), left, right, frames, rate)) << sound.LastMessage();
    ASSERT_EQ(frames, theirs.frames);
    EXPECT_EQ(rate, theirs.rate);
    // The same layout rule as for hand-made files: the right block follows the left one's closing
    // zero, or is the left block itself in mono.
    ASSERT_EQ(right, c.channels == 2 ? left + frames + 1 : left);
    const auto channels = static_cast<std::size_t>(c.channels);
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
        const float* ours[] = {left, right};
        for (std::size_t channel = 0; channel < channels; ++channel) {
            // Turns a frame and channel into an interleaved index: the right sample of stereo
            // frame 10 is at 10 * 2 + 1 = 21.
            const float expected = theirs.samples[i * channels + channel];
            if (c.withinOneFloatStep)
                ASSERT_TRUE(WithinOneFloatStep(ours[channel][i], expected))
                    << "frame " << i << " channel " << channel << ": " << ours[channel][i] << " vs " << expected;
            else
                ASSERT_EQ(ours[channel][i], expected) << "frame " << i << " channel " << channel;
        }
    }
}

// For more than 16 bits sox writes an extensible header by default, and "-t wavpcm" makes it write
// the plain one, so both header kinds are read. Only the 32-bit integer files allow a deviation of
// one float step. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    SoxFiles, WaveReaderAgainstLibsndfile,
    ::testing::Values(SoxCase{"u8_mono", "-e unsigned-integer -b 8", 1, 8000, false},
                      SoxCase{"u8_stereo", "-e unsigned-integer -b 8", 2, 22050, false},
                      SoxCase{"s16_mono", "-e signed-integer -b 16", 1, 44100, false},
                      SoxCase{"s16_stereo", "-e signed-integer -b 16", 2, 48000, false},
                      SoxCase{"s24_mono_extensible", "-e signed-integer -b 24", 1, 44100, false},
                      SoxCase{"s24_stereo_extensible", "-e signed-integer -b 24", 2, 96000, false},
                      SoxCase{"s24_stereo_plain", "-e signed-integer -b 24 -t wavpcm", 2, 44100, false},
                      SoxCase{"s32_stereo_extensible", "-e signed-integer -b 32", 2, 44100, true},
                      SoxCase{"s32_mono_plain", "-e signed-integer -b 32 -t wavpcm", 1, 48000, true},
                      SoxCase{"float_stereo", "-e floating-point -b 32", 2, 44100, false},
                      SoxCase{"float_mono", "-e floating-point -b 32", 1, 32000, false}),
    [](const ::testing::TestParamInfo<SoxCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zendrik
