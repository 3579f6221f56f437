// SPDX-License-Identifier: GPL-3.0-or-later
// Loops the slicer's tests write themselves: drum-like hits at known frames,
// in any format the plug-in reads.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace zslice::testing {

enum class Encoding { Pcm16, Pcm24, Float32 };

struct TestHit {
    int32_t frame;
    float amplitude = 0.8f;
    float riseMs = 0.0f;  // a slow attack: the hit takes this long to reach its level
};

struct TestLoop {
    int32_t frames = 88200;
    int32_t rate = 44100;
    int channels = 2;
    Encoding encoding = Encoding::Pcm16;
    std::vector<TestHit> hits;
};

// Each hit a burst of noise over a falling low tone; the right channel has noise
// of its own, so the channels differ.
inline std::vector<std::vector<float>> Synthesize(const TestLoop& loop) {
    std::vector<std::vector<float>> channels(static_cast<size_t>(loop.channels),
                                             std::vector<float>(static_cast<size_t>(loop.frames), 0.0f));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const int32_t length = loop.rate / 4;
    for (const TestHit& hit : loop.hits) {
        for (int32_t k = 0; k < length && hit.frame + k < loop.frames; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(loop.rate);
            float envelope = std::exp(-t / 0.05f);
            if (hit.riseMs > 0.0f) envelope *= std::min(1.0f, t * 1000.0f / hit.riseMs);
            const float tone = std::sin(2.0f * 3.14159265f * (60.0f + 100.0f * std::exp(-t / 0.03f)) * t);
            for (auto& channel : channels) {
                channel[static_cast<size_t>(hit.frame + k)] +=
                    hit.amplitude * envelope * (0.5f * noise(random) + 0.4f * tone);
            }
        }
    }
    for (auto& channel : channels) {
        for (float& s : channel) s = std::clamp(s, -0.99f, 0.99f);
    }
    return channels;
}

inline void WriteLoop(const std::string& path, const TestLoop& loop) {
    const auto channels = Synthesize(loop);
    const int bytes = loop.encoding == Encoding::Pcm16 ? 2 : loop.encoding == Encoding::Pcm24 ? 3 : 4;
    std::vector<uint8_t> data;
    for (int32_t f = 0; f < loop.frames; ++f) {
        for (const auto& channel : channels) {
            const float s = channel[static_cast<size_t>(f)];
            uint8_t sample[4];
            if (loop.encoding == Encoding::Float32) {
                std::memcpy(sample, &s, 4);
            } else {
                const auto value = static_cast<int32_t>(std::lround(s * static_cast<float>(1 << (8 * bytes - 1))));
                for (int b = 0; b < bytes; ++b) sample[b] = static_cast<uint8_t>(value >> (8 * b));
            }
            data.insert(data.end(), sample, sample + bytes);
        }
    }
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto block = static_cast<uint16_t>(bytes * loop.channels);
    out.write("RIFF", 4);
    u32(static_cast<uint32_t>(4 + 24 + 12 + 8 + data.size()));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(loop.encoding == Encoding::Float32 ? 3 : 1);
    u16(static_cast<uint16_t>(loop.channels));
    u32(static_cast<uint32_t>(loop.rate));
    u32(static_cast<uint32_t>(loop.rate) * block);
    u16(block);
    u16(static_cast<uint16_t>(8 * bytes));
    out.write("LIST", 4);  // a chunk the reader must step over
    u32(4);
    out.write("INFO", 4);
    out.write("data", 4);
    u32(static_cast<uint32_t>(data.size()));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Hits every sixteenth of `bars` bars over the loop, the offbeat ones late by
// `swing` of a sixteenth, starting `lead` frames in.
inline std::vector<TestHit> Sixteenths(int32_t frames, int bars, double swing = 0.0, int32_t lead = 0) {
    std::vector<TestHit> hits;
    const double sixteenth = static_cast<double>(frames - lead) / (16.0 * bars);
    for (int j = 0; j < 16 * bars; ++j) {
        const double place = j + (j % 2 == 1 ? swing : 0.0);
        const float amplitude = j % 4 == 0 ? 0.9f : j % 2 == 0 ? 0.6f : 0.4f;
        hits.push_back({lead + static_cast<int32_t>(place * sixteenth), amplitude});
    }
    return hits;
}

}  // namespace zslice::testing
