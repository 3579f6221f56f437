// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one WAV file into float samples, one block per channel, and keeps them
// until the next read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>

#include "platform/sample_memory.h"

namespace zendrik {

// [ui] The whole class: reading allocates and touches files.
class WaveReader {
public:
    WaveReader();
    ~WaveReader();
    // Reads the whole file. On success: left/right point at the first sample of each
    // channel's block (right == left for mono), frames per channel, the file's stated rate.
    // On failure: false, LastMessage() holds the message; left/right/frames not meaningful.
    // One allocation holds the left block, a zero, and for stereo the right block and a
    // zero: the player interpolates towards that zero after a backward wrap.
    bool ReadWave(const char* path, const float*& left, const float*& right, int32_t& frames, int32_t& rate);
    const char* LastMessage() const;
    // Hands over the sample memory of the last read (the reader then holds none), for a
    // caller that must keep it alive longer than the reader would.
    platform::SampleMemory TakeSamples();

private:
    static constexpr std::size_t kMessageSize = 525;

    bool Refuse(const char* reason, const char* path);
    // "no wave", with what the file is when its first bytes tell.
    bool RefuseForeign(std::istream& file, const char* path);
    void SetMessage(const char* text);

    platform::SampleMemory samples_;
    std::array<char, kMessageSize> message_{};
};

}  // namespace zendrik
