// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wave_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/file_kind.h"
#include "engine/wave_format.h"

namespace zendrik {
namespace {

constexpr std::size_t kReadBlockBytes = 64 * 1024;

using FrameConverter = void (*)(const unsigned char* bytes, std::size_t frames, float* left, float* right,
                                uint32_t signFlip);

// The sample's bytes, in file order, as the top bytes of a 32-bit word. Spelt
// out byte by byte so that the compiler merges them into one load.
template <int kBytes, std::size_t... kByte>
uint32_t TopAlignedWord(const unsigned char* sample, std::index_sequence<kByte...>) {
    return ((uint32_t{sample[kByte]} << (32 - 8 * (kBytes - static_cast<int>(kByte)))) | ...);
}

template <int kBytes>
uint32_t TopAlignedWord(const unsigned char* sample) {
    return TopAlignedWord<kBytes>(sample, std::make_index_sequence<kBytes>{});
}

// The word divided by 2^31: the word as a float times 2^-31 rounds the same,
// since the scaling is exact, and converts many samples in one instruction.
template <int kBytes>
float IntegerSample(const unsigned char* sample, uint32_t signFlip) {
    const auto word = static_cast<int32_t>(TopAlignedWord<kBytes>(sample) ^ signFlip);
    return static_cast<float>(word) * 0x1p-31f;
}

// Non-finite values would poison every mix they reach, and values beyond full
// scale would reach the host's mix at any size; samples in [-1, 1] pass unchanged.
// Without branches, so that whole blocks convert at once.
float FloatSample(const unsigned char* sample) {
    const uint32_t bits = TopAlignedWord<4>(sample);
    constexpr uint32_t kExponent = 0x7F800000;  // all ones: infinity or NaN
    const float value = std::bit_cast<float>(bits);
    const float clamped = value < -1.0f ? -1.0f : 1.0f < value ? 1.0f : value;
    return (bits & kExponent) == kExponent ? 0.0f : clamped;
}

template <int kBytes, bool kFloat>
float Sample(const unsigned char* sample, uint32_t signFlip) {
    if constexpr (kFloat)
        return FloatSample(sample);
    else
        return IntegerSample<kBytes>(sample, signFlip);
}

template <int kBytes, int kChannels, bool kFloat>
void ConvertRun(const unsigned char* __restrict bytes, std::size_t frames, float* __restrict left,
                float* __restrict right, uint32_t signFlip) {
    for (std::size_t i = 0; i < frames; ++i, bytes += kBytes * kChannels) {
        left[i] = Sample<kBytes, kFloat>(bytes, signFlip);
        if constexpr (kChannels == 2) right[i] = Sample<kBytes, kFloat>(bytes + kBytes, signFlip);
    }
}

// Runs of a fixed length, which the compiler turns into vector code, then the rest.
template <int kBytes, int kChannels, bool kFloat>
void ConvertFrames(const unsigned char* bytes, std::size_t frames, float* left, float* right, uint32_t signFlip) {
    constexpr std::size_t kRun = 64;
    constexpr std::size_t kRunBytes = kRun * kBytes * kChannels;
    std::size_t i = 0;
    for (; i + kRun <= frames; i += kRun, bytes += kRunBytes) {
        ConvertRun<kBytes, kChannels, kFloat>(bytes, kRun, left + i, right + i, signFlip);
    }
    ConvertRun<kBytes, kChannels, kFloat>(bytes, frames - i, left + i, right + i, signFlip);
}

template <int kChannels>
FrameConverter PickConverter(const WaveLayout& layout) {
    if (layout.encoding == SampleEncoding::float32) return ConvertFrames<4, kChannels, true>;
    switch (layout.bytesPerSample) {
        case 1: return ConvertFrames<1, kChannels, false>;
        case 2: return ConvertFrames<2, kChannels, false>;
        case 3: return ConvertFrames<3, kChannels, false>;
        default: return ConvertFrames<4, kChannels, false>;
    }
}

struct SamplesRead {
    std::size_t left = 0;
    std::size_t right = 0;
};

// Samples lie back to back, one frame of channels samples after the other, even
// where the block align would leave room for more. For a stereo frame that the
// end of the file cuts in half the left sample is still taken.
SamplesRead ConvertFromFile(std::istream& file, const WaveLayout& layout, float* left, float* right) {
    const bool stereo = layout.channels == 2;
    const auto sampleBytes = static_cast<std::size_t>(layout.bytesPerSample);
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(layout.channels);
    const std::size_t blockFrames = kReadBlockBytes / frameBytes;
    const auto frames = static_cast<std::size_t>(layout.frames);
    const FrameConverter convert = stereo ? PickConverter<2>(layout) : PickConverter<1>(layout);
    std::vector<unsigned char> block(blockFrames * frameBytes);

    file.clear();
    file.seekg(static_cast<std::streamoff>(layout.dataOffset));
    SamplesRead read;
    while (read.left < frames) {
        const std::size_t wanted = std::min(blockFrames, frames - read.left);
        file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(wanted * frameBytes));
        const auto got = static_cast<std::size_t>(file.gcount());
        const std::size_t whole = got / frameBytes;
        convert(block.data(), whole, left + read.left, right + read.left, layout.signFlip);
        read.left += whole;
        read.right = read.left;
        if (whole == wanted) continue;
        if (stereo && got % frameBytes >= sampleBytes) {
            const FrameConverter convertOne = PickConverter<1>(layout);
            convertOne(block.data() + whole * frameBytes, 1, left + read.left, nullptr, layout.signFlip);
            ++read.left;
        }
        break;
    }
    return read;
}

// Frames the file does not hold stay silent, and a zero closes each block.
void ReadSamples(std::istream& file, const WaveLayout& layout, float* left, float* right) {
    const SamplesRead read = ConvertFromFile(file, layout, left, right);
    const auto blockEnd = static_cast<std::size_t>(layout.frames) + 1;
    std::fill(left + read.left, left + blockEnd, 0.0f);
    if (layout.channels == 2) std::fill(right + read.right, right + blockEnd, 0.0f);
}

const char* ReasonFor(WaveProblem problem) {
    switch (problem) {
        case WaveProblem::unsupportedFormat: return "unsupported format";
        case WaveProblem::tooManyChannels: return "too many channels";
        case WaveProblem::noData: return "no data";
        case WaveProblem::tooLarge: return "too large";
        case WaveProblem::notWave:
        case WaveProblem::none: break;
    }
    return "no wave";
}

// One zero follows each channel's block; sizes are checked before they can wrap.
platform::SampleMemory AllocateBlocks(int32_t frames, int channels) {
    const uint64_t floats = (static_cast<uint64_t>(frames) + 1) * static_cast<uint64_t>(channels);
    if (floats > static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(float)) return {};
    return platform::AllocateSamples(static_cast<std::size_t>(floats));
}

}  // namespace

WaveReader::WaveReader() = default;
WaveReader::~WaveReader() = default;

bool WaveReader::ReadWave(const char* path, const float*& left, const float*& right, int32_t& frames, int32_t& rate) {
    samples_.reset();  // first: the caller has already moved playback off the old samples
    // A FIFO would hold the open until some writer came; a device may never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return Refuse("can't open", path);
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return Refuse("can't open", path);
    WaveLayout layout;
    if (const WaveProblem problem = ParseWaveLayout(file, layout); problem != WaveProblem::none) {
        if (problem == WaveProblem::notWave) return RefuseForeign(file, path);
        return Refuse(ReasonFor(problem), path);
    }
    samples_ = AllocateBlocks(layout.frames, layout.channels);
    if (!samples_) return Refuse("too large", path);

    float* first = samples_.get();
    float* second = layout.channels == 2 ? first + layout.frames + 1 : first;
    ReadSamples(file, layout, first, second);
    file.clear();
    file.close();
    if (file.fail()) SetMessage("error on closing old wave");  // the samples are whole all the same

    left = first;
    right = second;
    frames = layout.frames;
    rate = layout.rate;
    return true;
}

const char* WaveReader::LastMessage() const { return message_.data(); }

platform::SampleMemory WaveReader::TakeSamples() { return std::move(samples_); }

bool WaveReader::Refuse(const char* reason, const char* path) {
    std::snprintf(message_.data(), message_.size(), "%s: %s", reason, path);
    return false;
}

bool WaveReader::RefuseForeign(std::istream& file, const char* path) {
    const std::string_view kind = ForeignFileKind(file);
    if (kind.empty()) return Refuse("no wave", path);
    std::snprintf(message_.data(), message_.size(), "no wave: %s (%.*s)", path, static_cast<int>(kind.size()),
                  kind.data());
    return false;
}

void WaveReader::SetMessage(const char* text) { std::snprintf(message_.data(), message_.size(), "%s", text); }

}  // namespace zendrik
