// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tools/render/input_error.h"

namespace zrender {

namespace {

// Encodes float frames as WAV bytes, gathers them in memory and streams them to a temporary file.
// The constructor writes a header for zero frames to hold its place, Append encodes and counts
// frames, and Finish writes the header again with the final count before renaming the file. The
// frame count feeds both the size limit and the header's sizes. Append may be called repeatedly,
// then Finish once; without a successful Finish the destructor deletes the temporary.
constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kFloatTag = 3;
constexpr uint16_t kChannels = 2;
constexpr uint64_t kLargestRiff = 0xFFFFFFFFull;
// Samples go to the file in writes of about this size: each write costs a system call.
constexpr size_t kWriteBytes = 1 << 20;

// Append sizes its buffer from this and StoreSample writes without bounds checks, so these widths
// must match the Store calls.
uint16_t BytesPerSample(SampleFormat format) {
    switch (format) {
        case SampleFormat::Pcm16: return 2;
        case SampleFormat::Pcm24: return 3;
        case SampleFormat::Float32: break;
    }
    return 4;
}

// Non-PCM data needs the longer format chunk and a fact chunk.
uint32_t HeaderBytes(SampleFormat format) { return format == SampleFormat::Float32 ? 58 : 44; }

// Full scale is 2^(bits-1), the reverse of how integer loops are read, so a
// 16-bit loop played back unchanged writes back the same integers. Clamping
// before rounding gives the same integers as after, since both bounds are
// whole; adding and taking away 1.5 * 2^52 rounds half to even as nearbyint
// does in the default rounding mode, without a library call per sample.
template <int kBits>
int32_t ToInteger(float sample) {
    constexpr double kScale = 1 << (kBits - 1);
    constexpr double kRounder = 0x1.8p52;
    // Clamping does not remove a NaN, and converting one to an integer is undefined. Infinities
    // become silence as well, not full scale.
    if (!std::isfinite(sample)) return 0;
    // At 16 bits the scale is 32768: 0.5 gives 16384, -1.0 gives -32768, and 1.0 is held to 32767,
    // the largest value that fits.
    const double clamped = std::clamp(static_cast<double>(sample) * kScale, -kScale, kScale - 1.0);
    // 2.5 becomes 2 and 3.5 becomes 4. The parentheses matter: if the constant cancelled out, only
    // the cast's truncation would be left.
    return static_cast<int32_t>((clamped + kRounder) - kRounder);
}

void PutLittleEndian(std::vector<char>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Keeps the low bytes, which is enough for negative samples in two's complement: -2 in three bytes
// is FE FF FF. Returns the position for the next sample.
template <int kBytes>
char* Store(char* at, uint32_t value) {
    for (int i = 0; i < kBytes; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return at + kBytes;
}

char* StoreSample(char* at, float sample, SampleFormat format) {
    switch (format) {
        case SampleFormat::Pcm16: return Store<2>(at, static_cast<uint32_t>(ToInteger<16>(sample)));
        case SampleFormat::Pcm24: return Store<3>(at, static_cast<uint32_t>(ToInteger<24>(sample)));
        case SampleFormat::Float32: break;
    }
    const float finite = std::isfinite(sample) ? sample : 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &finite, sizeof bits);
    return Store<4>(at, bits);
}

// One format per loop, so that the switch stays out of the samples.
template <SampleFormat kFormat>
void StoreFrames(char* at, const float* left, const float* right, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        at = StoreSample(at, left[i], kFormat);
        at = StoreSample(at, right[i], kFormat);
    }
}

// Staying in the target's folder keeps the final rename within one directory. The random tag makes
// it unlikely that two renders to one target share a file: out.wav with tag 42 becomes
// .out.wav.42.part.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    std::random_device random;
    const std::string tag = std::to_string(random() % 1000000000u);
    return target.parent_path() / ("." + target.filename().string() + "." + tag + ".part");
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& target, SampleFormat format, int32_t sampleRate)
    : target_(target), temporary_(TemporaryBeside(target)), format_(format), sampleRate_(sampleRate) {
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_) throw InputError("cannot create " + target_.string() + ": " + std::strerror(errno));
    WriteHeader();
    Check("write");
}

WavWriter::~WavWriter() {
    if (finished_) return;
    // Closed first because Windows does not delete a file that is still open. The removal's error
    // is dropped, as a destructor should not throw.
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

uint64_t WavWriter::FramesThatFit(SampleFormat format) {
    // The header counts against the limit too. For 16-bit samples this is (4294967295 - 44) / 4,
    // or 1073741812 frames.
    return (kLargestRiff - HeaderBytes(format)) / (uint64_t{kChannels} * BytesPerSample(format));
}

void WavWriter::Append(const float* left, const float* right, int32_t frames) {
    const uint64_t frameBytes = uint64_t{kChannels} * BytesPerSample(format_);
    // Checked before anything is encoded, so a refused block leaves the buffer and the count as
    // they were.
    if (frames_ + static_cast<uint64_t>(frames) > FramesThatFit(format_)) {
        throw InputError("the render is too long for a WAV file (4 GiB at most)");
    }
    const size_t pending = bytes_.size();
    bytes_.resize(pending + static_cast<size_t>(static_cast<uint64_t>(frames) * frameBytes));
    // Taken after the resize, which may move the buffer.
    char* at = bytes_.data() + pending;
    switch (format_) {
        case SampleFormat::Pcm16: StoreFrames<SampleFormat::Pcm16>(at, left, right, frames); break;
        case SampleFormat::Pcm24: StoreFrames<SampleFormat::Pcm24>(at, left, right, frames); break;
        case SampleFormat::Float32: StoreFrames<SampleFormat::Float32>(at, left, right, frames); break;
    }
    if (bytes_.size() >= kWriteBytes) WritePending();
    frames_ += static_cast<uint64_t>(frames);
}

void WavWriter::WritePending() {
    out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    Check("write");
    bytes_.clear();
}

// The order matters. Pending samples go out before the seek, or they would land on the header.
// Closing before the check brings out errors from the last buffered bytes, and the rename comes
// only after that. The finished flag is set last, so a failure at any step still leaves the
// temporary for the destructor to remove.
void WavWriter::Finish() {
    WritePending();
    out_.seekp(0);
    WriteHeader();
    out_.close();
    Check("write");
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
        throw InputError("cannot write " + target_.string() + ": " + error.message());
    }
    finished_ = true;
}

void WavWriter::WriteHeader() {
    const uint16_t sampleBytes = BytesPerSample(format_);
    const bool isFloat = format_ == SampleFormat::Float32;
    // The limit kept by Append makes this fit in 32 bits.
    const auto dataBytes = static_cast<uint32_t>(frames_ * kChannels * sampleBytes);
    std::vector<char> h;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // A RIFF size leaves out its own first 8 bytes: 1000 frames of 16-bit samples give 44 - 8 +
    // 4000 = 4036.
    PutLittleEndian(h, HeaderBytes(format_) - 8 + dataBytes, 4);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(h, isFloat ? 18 : 16, 4);
    PutLittleEndian(h, isFloat ? kFloatTag : kPcmTag, 2);
    PutLittleEndian(h, kChannels, 2);
    PutLittleEndian(h, static_cast<uint32_t>(sampleRate_), 4);
    PutLittleEndian(h, static_cast<uint32_t>(sampleRate_) * kChannels * sampleBytes, 4);
    PutLittleEndian(h, kChannels * sampleBytes, 2);
    PutLittleEndian(h, 8u * sampleBytes, 2);
    // These 2 bytes and the 12 of the fact chunk make up the difference between the 44 and 58
    // bytes of HeaderBytes, which must change along with them.
    if (isFloat) {
        PutLittleEndian(h, 0, 2);  // no extension
        h.insert(h.end(), {'f', 'a', 'c', 't'});
        PutLittleEndian(h, 4, 4);
        PutLittleEndian(h, static_cast<uint32_t>(frames_), 4);
    }
    // A frame takes 4, 6 or 8 bytes, so the data length is even and needs no RIFF padding byte.
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(h, dataBytes, 4);
    out_.write(h.data(), static_cast<std::streamsize>(h.size()));
}

// A stream's failure state persists, so one check after several writes also catches an earlier
// failure.
void WavWriter::Check(const char* doing) const {
    if (out_.fail()) {
        throw InputError(std::string("cannot ") + doing + " " + target_.string() + ": " + std::strerror(errno));
    }
}

}  // namespace zrender
