// SPDX-License-Identifier: GPL-3.0-or-later
// Loops the tests write themselves: 16-bit PCM WAV files with recognisable samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace zhost::testing {

// Gives a test a scratch folder that is removed with the object, and writes small WAV files into
// it. The writer opens the path it is handed and creates no folder, so the folder object has to
// outlive the files' use.
class TempFolder {
public:
    TempFolder() {
        // The counter tells folders of one process apart, the process id those of test programs
        // running side by side.
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zendrik-test-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code the removal does not throw, which would end the program inside a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Writes a 16-bit WAV; sample(channel, frame) gives the value as an integer of -32768..32767.
inline void WriteWave16(const std::string& path, int channels, int frames, int rate,
                        const std::function<int16_t(int, int)>& sample) {
    std::vector<int16_t> data;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) data.push_back(sample(c, i));
    }
    const uint32_t dataBytes = static_cast<uint32_t>(data.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight leading bytes: 44100 stereo frames are 176400 data
    // bytes, so 176436 is written.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(data.data()), dataBytes);
}

}  // namespace zhost::testing
