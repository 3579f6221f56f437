// SPDX-License-Identifier: GPL-3.0-or-later
// The test host: the built zendrik.so, loaded as a host loads it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tools/hostlib/plugin_host.h"
#include "tools/hostlib/record_layout.h"

namespace zhost::testing {

// Loads the plug-in library once, on first use, and shares it for the rest of the process, while
// each Plugin starts its own Instance against its own HostState.
inline const PluginLibrary& Library() {
    static const PluginLibrary library(ZENDRIK_PLUGIN_PATH);
    return library;
}

// The tests read and write the chunk by its offsets.
using namespace zhost::record;

using zhost::record::ReadAt;
using zhost::record::WriteAt;

inline std::string TextAt(const std::vector<uint8_t>& bytes, size_t at) {
    return reinterpret_cast<const char*>(bytes.data() + at);
}

inline void WriteTextAt(std::vector<uint8_t>& bytes, size_t at, size_t size, const std::string& text) {
    // Clearing the whole field removes the rest of a longer old text. Copying at most size - 1
    // bytes keeps the zero at which TextAt stops.
    std::memset(bytes.data() + at, 0, size);
    std::memcpy(bytes.data() + at, text.data(), std::min(text.size(), size - 1));
}

struct Plugin {
    // Declared before instance, so it is destroyed after it.
    HostState host;
    std::unique_ptr<Instance> instance;

    explicit Plugin(float sampleRate = 44100.0f, int32_t blockSize = 512) {
        host.sampleRate = sampleRate;
        instance = Instance::Create(Library(), host);
        // A failed creation leaves instance null, so tests check it before dereferencing.
        if (instance) instance->Start(sampleRate, blockSize);
    }
    Instance& operator*() { return *instance; }
    Instance* operator->() { return instance.get(); }
};

}  // namespace zhost::testing
