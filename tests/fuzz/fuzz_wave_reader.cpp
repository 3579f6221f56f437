// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as a WAV file, through the format parser and the reader.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>

#include "engine/wave_format.h"
#include "engine/wave_reader.h"

namespace {

// One file per process, so that parallel fuzzing jobs do not share it.
class ScratchFile {
public:
    ScratchFile() {
        std::random_device random;
        path_ = (std::filesystem::temp_directory_path() /
                 ("zendrik_fuzz_wave_" + std::to_string(random()) + "_" + std::to_string(random()) + ".wav"))
                    .string();
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Write(const uint8_t* data, std::size_t size) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::string path_;
};

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckSamples(const zendrik::WaveLayout& layout, std::size_t fileSize, const float* left, const float* right,
                  int32_t frames) {
    Require(frames == layout.frames);
    Require(right == (layout.channels == 2 ? left + frames + 1 : left));
    Require(left[frames] == 0.0f && right[frames] == 0.0f);
    // No more frames than the file holds, every sample finite and within full scale.
    Require(int64_t{frames} * layout.blockAlign <= static_cast<int64_t>(fileSize - layout.dataOffset));
    for (const float* block : {left, right})
        for (int32_t i = 0; i < frames; ++i) Require(std::isfinite(block[i]) && std::fabs(block[i]) <= 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    static zendrik::WaveReader sound;  // kept across inputs, as the plug-in keeps its reader

    std::istringstream bytes(std::string(reinterpret_cast<const char*>(data), size));
    zendrik::WaveLayout layout;
    const zendrik::WaveProblem problem = zendrik::ParseWaveLayout(bytes, layout);

    const std::string& path = scratch.Write(data, size);
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = -1;
    int32_t rate = 0;
    const bool read = sound.ReadWave(path.c_str(), left, right, frames, rate);
    Require(read == (problem == zendrik::WaveProblem::none));
    if (read) {
        Require(rate == layout.rate);
        CheckSamples(layout, size, left, right, frames);
    } else {
        Require(std::strlen(sound.LastMessage()) > path.size());
    }
    return 0;
}
