// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wave_format.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>

namespace zendrik {
namespace {

constexpr uint64_t kFirstChunkOffset = 12;  // behind "RIFF", its size and "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;
constexpr uint32_t kPlainFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

// The sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE are the plain format tag
// followed by these bytes.
constexpr std::array<unsigned char, 12> kSubFormatTail = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                          0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Chunk {
    bool found = false;
    uint64_t body = 0;
    uint32_t size = 0;
};

struct WaveChunks {
    Chunk format;
    Chunk data;
};

uint16_t Le16(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t Le32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

bool IdIs(const unsigned char* bytes, const char (&id)[5]) { return std::memcmp(bytes, id, 4) == 0; }

bool ReadAt(std::istream& file, uint64_t offset, unsigned char* out, std::size_t count) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return file.gcount() == static_cast<std::streamsize>(count);
}

// Each step needs a chunk header that lies inside the file and moves at least
// 8 bytes on, so the walk ends at the end of the file whatever the sizes say.
// The RIFF size is not trusted: streaming writers leave it wrong.
WaveChunks WalkChunks(std::istream& file) {
    WaveChunks chunks;
    std::array<unsigned char, kChunkHeaderSize> header{};
    uint64_t offset = kFirstChunkOffset;
    while (!(chunks.format.found && chunks.data.found) && ReadAt(file, offset, header.data(), header.size())) {
        const uint32_t size = Le32(&header[4]);
        Chunk* wanted = IdIs(header.data(), "fmt ")   ? &chunks.format
                        : IdIs(header.data(), "data") ? &chunks.data
                                                      : nullptr;
        if (wanted != nullptr && !wanted->found) *wanted = {true, offset + kChunkHeaderSize, size};
        offset += kChunkHeaderSize + uint64_t{size} + (size & 1);  // chunks start at even offsets
    }
    return chunks;
}

// 0 when the extension is cut short or names a format that is not one of the plain tags.
uint16_t SubFormatTag(const unsigned char* format, std::size_t formatSize) {
    if (formatSize < kExtensibleFormatSize) return 0;
    const unsigned char* guid = format + 24;
    const uint32_t tag = Le32(guid);
    const bool tailMatches = std::memcmp(guid + 4, kSubFormatTail.data(), kSubFormatTail.size()) == 0;
    return tailMatches && tag <= 0xFFFF ? static_cast<uint16_t>(tag) : 0;
}

WaveProblem ChooseEncoding(uint16_t tag, int bitsPerSample, WaveLayout& layout) {
    const int bytes = layout.bytesPerSample;
    if (tag == kTagPcm && bytes >= 1 && bytes <= 4) {
        layout.encoding = SampleEncoding::integer;
        layout.signFlip = bitsPerSample == 8 ? 0x80000000u : 0u;
        return WaveProblem::none;
    }
    if (tag == kTagFloat && bitsPerSample == 32 && bytes == 4) {
        layout.encoding = SampleEncoding::float32;
        return WaveProblem::none;
    }
    return WaveProblem::unsupportedFormat;
}

WaveProblem ReadFormat(std::istream& file, const Chunk& chunk, WaveLayout& layout) {
    if (!chunk.found || chunk.size < kPlainFormatSize) return WaveProblem::notWave;
    std::array<unsigned char, kExtensibleFormatSize> format{};
    const std::size_t size = std::min<std::size_t>(chunk.size, format.size());
    if (!ReadAt(file, chunk.body, format.data(), size)) return WaveProblem::notWave;

    uint16_t tag = Le16(&format[0]);
    const int channels = Le16(&format[2]);
    const int blockAlign = Le16(&format[12]);
    const int bitsPerSample = Le16(&format[14]);
    if (tag == kTagExtensible) tag = SubFormatTag(format.data(), size);

    if (channels == 0 || blockAlign == 0) return WaveProblem::notWave;
    if (channels > 2) return WaveProblem::tooManyChannels;
    layout.channels = channels;
    layout.blockAlign = blockAlign;
    layout.bytesPerSample = blockAlign / channels;
    layout.rate = static_cast<int32_t>(Le32(&format[4]));
    layout.formatOffset = chunk.body;
    layout.formatSize = chunk.size;
    return ChooseEncoding(tag, bitsPerSample, layout);
}

uint64_t FileSize(std::istream& file) {
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    return end > 0 ? static_cast<uint64_t>(end) : 0;
}

// The declared size is only a claim: a short file that promises gigabytes gets
// the frames it holds, not gigabytes of silence.
WaveProblem ReadData(const Chunk& chunk, uint64_t fileSize, WaveLayout& layout) {
    if (!chunk.found) return WaveProblem::noData;
    const uint64_t held = fileSize > chunk.body ? fileSize - chunk.body : 0;
    const uint64_t frames = std::min<uint64_t>(chunk.size, held) / static_cast<uint64_t>(layout.blockAlign);
    if (frames > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return WaveProblem::tooLarge;
    layout.frames = static_cast<int32_t>(frames);
    layout.dataOffset = chunk.body;
    return WaveProblem::none;
}

}  // namespace

WaveProblem ParseWaveLayout(std::istream& file, WaveLayout& layout) {
    std::array<unsigned char, kFirstChunkOffset> riff{};
    if (!ReadAt(file, 0, riff.data(), riff.size()) || !IdIs(&riff[8], "WAVE")) return WaveProblem::notWave;

    const WaveChunks chunks = WalkChunks(file);
    WaveLayout parsed;
    if (const WaveProblem problem = ReadFormat(file, chunks.format, parsed); problem != WaveProblem::none)
        return problem;
    if (const WaveProblem problem = ReadData(chunks.data, FileSize(file), parsed); problem != WaveProblem::none)
        return problem;
    layout = parsed;
    return WaveProblem::none;
}

}  // namespace zendrik
