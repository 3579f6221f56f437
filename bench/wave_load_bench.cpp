// Loads the same WAV files through cSound and through libsndfile in one run
// and prints both times. Goal: ours no slower (ratio at most 1).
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

#include "engine/wave_reader.h"

namespace {

namespace fs = std::filesystem;

struct BenchFile {
    const char* label;
    const char* soxFormat;
    int channels;
    int seconds;
};

constexpr BenchFile kFiles[] = {
    {"24-bit stereo, 10 min", "-e signed-integer -b 24", 2, 600},
    {"16-bit stereo, 10 min", "-e signed-integer -b 16", 2, 600},
    {"32-bit float stereo, 2 min", "-e floating-point -b 32", 2, 120},
    {"8-bit mono, 2 min", "-e unsigned-integer -b 8", 1, 120},
};

volatile float sink;  // keeps the loaded samples observable

bool WriteWithSox(const BenchFile& file, const std::string& path) {
    const std::string command = "sox -V1 -D -r 44100 -c " + std::to_string(file.channels) + " -n " +
                                file.soxFormat + " '" + path + "' synth " + std::to_string(file.seconds) +
                                " whitenoise";
    return std::system(command.c_str()) == 0;
}

bool LoadWithOurs(const std::string& path) {
    zendrik::cSound sound;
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

// Best of the rounds, in milliseconds; negative when a load failed.
double BestMilliseconds(const std::function<bool(const std::string&)>& load, const std::string& path,
                        int rounds) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!load(path)) return -1.0;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("zendrik_wave_bench_" + std::to_string(random()));
    fs::create_directories(dir);

    int status = EXIT_SUCCESS;
    std::printf("wave loading, best of %d          ours ms  libsndfile ms  ours/libsndfile\n", rounds);
    for (const BenchFile& file : kFiles) {
        const std::string path = (dir / "bench.wav").string();
        if (!WriteWithSox(file, path)) {
            std::fprintf(stderr, "sox could not write %s\n", path.c_str());
            status = EXIT_FAILURE;
            break;
        }
        LoadWithOurs(path);  // both runs then find the file in the page cache
        const double ours = BestMilliseconds(LoadWithOurs, path, rounds);
        const double theirs = BestMilliseconds(LoadWithLibsndfile, path, rounds);
        if (ours < 0 || theirs < 0) {
            std::fprintf(stderr, "loading failed: %s\n", file.label);
            status = EXIT_FAILURE;
            continue;
        }
        std::printf("%-32s %10.1f %14.1f %16.2f\n", file.label, ours, theirs, ours / theirs);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return status;
}
