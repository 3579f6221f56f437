// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the same 10-minute WAV files, every sample format mono and stereo,
// through WaveReader and through libsndfile in one run, in pairs whose order
// alternates, and prints min and median of both and of their ratio.
// Goal: ours ahead, a ratio under 0.8.
// Usage: wave_load_bench [rounds]   (needs sox on the PATH to write the files)
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/statistics.h"
#include "engine/wave_reader.h"

namespace {

using bench::Median;
using bench::Min;

namespace fs = std::filesystem;

struct BenchFile {
    const char* label;
    const char* soxFormat;
    int channels;
    int seconds;
};

constexpr BenchFile kFiles[] = {
    {"8-bit mono", "-e unsigned-integer -b 8", 1, 600},
    {"8-bit stereo", "-e unsigned-integer -b 8", 2, 600},
    {"16-bit mono", "-e signed-integer -b 16", 1, 600},
    {"16-bit stereo", "-e signed-integer -b 16", 2, 600},
    {"24-bit mono", "-e signed-integer -b 24", 1, 600},
    {"24-bit stereo", "-e signed-integer -b 24", 2, 600},
    {"32-bit float mono", "-e floating-point -b 32", 1, 600},
    {"32-bit float stereo", "-e floating-point -b 32", 2, 600},
};

volatile float sink;  // keeps the loaded samples observable

bool WriteWithSox(const BenchFile& file, const std::string& path) {
    const std::string command = "sox -V1 -D -r 44100 -c " + std::to_string(file.channels) + " -n " + file.soxFormat +
                                " '" + path + "' synth " + std::to_string(file.seconds) + " whitenoise";
    return std::system(command.c_str()) == 0;
}

bool LoadWithOurs(const std::string& path) {
    zendrik::WaveReader sound;
    const float* left = nullptr;
    const float* right = nullptr;
    int32_t frames = 0;
    int32_t rate = 0;
    if (!sound.ReadWave(path.c_str(), left, right, frames, rate)) return false;
    sink = left[frames / 2] + right[frames - 1];
    return true;
}

// Into memory of its own, as a loader built on libsndfile would keep it.
bool LoadWithLibsndfile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return false;
    const auto samples = static_cast<std::size_t>(info.frames * info.channels);
    const std::unique_ptr<float[]> data(new float[samples]);
    const sf_count_t read = sf_readf_float(file, data.get(), info.frames);
    sf_close(file);
    if (read != info.frames) return false;
    sink = data[samples / 2] + data[samples - 1];
    return true;
}

// Milliseconds of one load; negative when it failed.
double Milliseconds(const std::function<bool(const std::string&)>& load, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    if (!load(path)) return -1.0;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

struct Pairs {
    std::vector<double> ours, theirs, ratio;
};

// Pairs of loads, the order swapped from pair to pair; false when a load failed.
bool MeasurePairs(const std::string& path, int rounds, Pairs& pairs) {
    for (int round = 0; round < rounds; ++round) {
        double ours = 0.0, theirs = 0.0;
        if (round % 2 == 0) {
            ours = Milliseconds(LoadWithOurs, path);
            theirs = Milliseconds(LoadWithLibsndfile, path);
        } else {
            theirs = Milliseconds(LoadWithLibsndfile, path);
            ours = Milliseconds(LoadWithOurs, path);
        }
        if (ours < 0 || theirs < 0) return false;
        pairs.ours.push_back(ours);
        pairs.theirs.push_back(theirs);
        pairs.ratio.push_back(ours / theirs);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("zendrik_wave_bench_" + std::to_string(random()));
    fs::create_directories(dir);

    int status = EXIT_SUCCESS;
    std::printf("wave loading, 10 min at 44.1 kHz, %d alternating pairs; min / median\n", rounds);
    std::printf("%-20s %15s %15s %15s\n", "", "ours ms", "libsndfile ms", "ours/libsndfile");
    for (const BenchFile& file : kFiles) {
        const std::string path = (dir / "bench.wav").string();
        if (!WriteWithSox(file, path)) {
            std::fprintf(stderr, "sox could not write %s\n", path.c_str());
            status = EXIT_FAILURE;
            break;
        }
        LoadWithOurs(path);  // both runs then find the file in the page cache
        LoadWithLibsndfile(path);
        Pairs pairs;
        if (!MeasurePairs(path, rounds, pairs)) {
            std::fprintf(stderr, "loading failed: %s\n", file.label);
            status = EXIT_FAILURE;
            continue;
        }
        std::printf("%-20s %7.1f %7.1f %7.1f %7.1f %7.2f %7.2f\n", file.label, Min(pairs.ours), Median(pairs.ours),
                    Min(pairs.theirs), Median(pairs.theirs), Min(pairs.ratio), Median(pairs.ratio));
        std::fflush(stdout);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return status;
}
