// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the format and the sample data of a RIFF/WAVE file.
#pragma once

#include <cstdint>
#include <istream>

namespace zendrik {

enum class SampleEncoding : uint8_t { integer, float32 };

// Why a file cannot be read as a loop; the reader turns each into its message.
enum class WaveProblem : uint8_t {
    none,
    notWave,            // no "WAVE" form, no usable "fmt " chunk, 0 channels or block align
    unsupportedFormat,  // neither integer PCM of 1 to 4 bytes nor 32-bit float
    tooManyChannels,
    noData,
    tooLarge,  // more frames than a 32-bit count holds
};

struct WaveLayout {
    SampleEncoding encoding = SampleEncoding::integer;
    int channels = 0;           // 1 or 2
    int blockAlign = 0;         // the data chunk's size counts frames in this unit
    int bytesPerSample = 0;     // block align / channels, 1 to 4
    uint32_t signFlip = 0;      // xor for the conversion word: unsigned 8-bit samples
    int32_t rate = 0;           // as stated in the file
    int32_t frames = 0;         // data chunk size, or what the file holds of it, / block align
    uint64_t dataOffset = 0;    // first byte of the "data" chunk's body
    uint64_t formatOffset = 0;  // the "fmt " chunk's body, for tools that copy the format
    uint32_t formatSize = 0;
};

// [ui] Walks the chunks of the whole file; fills layout only when the answer is none.
WaveProblem ParseWaveLayout(std::istream& file, WaveLayout& layout);

}  // namespace zendrik
