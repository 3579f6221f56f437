// The test host: the built zendrik.so, loaded as a host loads it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/hostlib/plugin_host.h"

namespace zhost::testing {

inline const PluginLibrary& Library() {
    static const PluginLibrary library(ZENDRIK_PLUGIN_PATH);
    return library;
}

// Record offsets a host may look at in the chunk.
inline constexpr size_t kWavePathAt = 0x000;
inline constexpr size_t kNameAt = 0x20D;
inline constexpr size_t kMarkersAt = 0x228;
inline constexpr size_t kWaveLengthAt = 0x274;
inline constexpr size_t kPartCountAt = 0x27C;
inline constexpr size_t kBarsAt = 0x280;
inline constexpr size_t kTempoAt = 0x284;
inline constexpr size_t kAttackAt = 0x288;
inline constexpr size_t kReleaseAt = 0x28C;
inline constexpr size_t kFadeAt = 0x290;
inline constexpr size_t kKeysDownAt = 0x298;
inline constexpr size_t kRefreshAt = 0x29C;
inline constexpr size_t kTempoLockAt = 0x2A0;
inline constexpr size_t kGrooveOffsetsAt = 0x2D8;
inline constexpr size_t kGrooveAmountAt = 0x318;
inline constexpr size_t kGrooveIndexAt = 0x31C;
inline constexpr size_t kPatternsAt = 0x324;
inline constexpr size_t kPatternSize = 432;
inline constexpr size_t kRecordBytes = 15056;

template <class T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <class T>
void WriteAt(std::vector<uint8_t>& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

inline std::string TextAt(const std::vector<uint8_t>& bytes, size_t at) {
    return reinterpret_cast<const char*>(bytes.data() + at);
}

inline void WriteTextAt(std::vector<uint8_t>& bytes, size_t at, size_t size, const std::string& text) {
    std::memset(bytes.data() + at, 0, size);
    std::memcpy(bytes.data() + at, text.data(), std::min(text.size(), size - 1));
}

struct Plugin {
    HostState host;
    std::unique_ptr<Instance> instance;

    explicit Plugin(float sampleRate = 44100.0f, int32_t blockSize = 512) {
        host.sampleRate = sampleRate;
        instance = Instance::Create(Library(), host);
        if (instance) instance->Start(sampleRate, blockSize);
    }
    Instance& operator*() { return *instance; }
    Instance* operator->() { return instance.get(); }
};

}  // namespace zhost::testing
