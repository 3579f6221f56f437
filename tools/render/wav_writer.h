// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a stereo WAV file block by block under a temporary name beside the
// target and gives it its name only when it is complete, so that an
// interrupted or failed render never leaves a file that looks finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zrender {

enum class SampleFormat { Float32, Pcm16, Pcm24 };

class WavWriter {
public:
    // Throws InputError when the temporary file cannot be created.
    WavWriter(const std::filesystem::path& target, SampleFormat format, int32_t sampleRate);
    // Removes the temporary file unless Finish succeeded.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // The most frames a WAV file of this format can hold (its sizes are 32-bit).
    static uint64_t FramesThatFit(SampleFormat format);

    void Append(const float* left, const float* right, int32_t frames);
    // Completes the header and renames the file to the target.
    void Finish();

private:
    void WritePending();
    void WriteHeader();
    void Check(const char* doing) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    SampleFormat format_;
    int32_t sampleRate_;
    std::ofstream out_;
    std::vector<char> bytes_;  // samples not yet written, reused
    uint64_t frames_ = 0;
    bool finished_ = false;
};

}  // namespace zrender
