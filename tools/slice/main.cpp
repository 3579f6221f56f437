// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-slice: cuts loops into parts at their hits and writes what Zendrik
// and other samplers need to play them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <set>
#include <string>

#include "platform/terminal.h"
#include "tools/slice/options.h"
#include "tools/slice/slice_error.h"
#include "tools/slice/slice_loop.h"

namespace zslice {

namespace {

bool IsWaveName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".wav";
}

// A loop to slice, or an input that cannot be one, with the reason; the
// batch goes on past it either way.
struct LoopInput {
    std::string path;
    std::string problem;
};

// The .wav files of a folder, by name; one that cannot even be looked at
// (a link that leads in a circle) is kept, so that it is reported.
std::vector<LoopInput> FolderLoops(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return {{folder, "cannot read this folder: " + error.message()}};
    std::vector<std::string> found;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code kind;
        if (IsWaveName(entries->path()) && !entries->is_directory(kind)) found.push_back(entries->path().string());
    }
    if (error) return {{folder, "cannot read this folder: " + error.message()}};
    if (found.empty()) return {{folder, "no .wav files in this folder"}};
    std::sort(found.begin(), found.end());
    std::vector<LoopInput> loops;
    for (std::string& path : found) loops.push_back({std::move(path), ""});
    return loops;
}

// Loops named one by one, and the .wav files of each folder named.
std::vector<LoopInput> LoopInputs(const std::vector<std::string>& inputs) {
    std::vector<LoopInput> loops;
    for (const std::string& input : inputs) {
        std::error_code error;
        if (!std::filesystem::is_directory(input, error)) {
            loops.push_back({input, ""});
            continue;
        }
        const std::vector<LoopInput> found = FolderLoops(input);
        loops.insert(loops.end(), found.begin(), found.end());
    }
    return loops;
}

// A path names a file for one loop; for several loops, or when it is a folder, a folder.
std::string TargetFor(const std::string& option, const std::string& loop, const char* extension, bool oneLoop) {
    if (option.empty()) return "";
    std::error_code error;
    if (oneLoop && !std::filesystem::is_directory(option, error)) return option;
    return (std::filesystem::path(option) / std::filesystem::path(loop).stem()).string() + extension;
}

std::string Seconds(int64_t frames, int32_t rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / rate);
    return text;
}

void PrintSummary(std::ostream& out, const std::string& path, const SlicedLoop& s) {
    const size_t parts = s.markers.size() - 1;
    out << path << ": " << parts << " parts at " << parts << " of " << s.hits.size() << " hits, " << s.timing.bars
        << (s.timing.bars == 1 ? " bar" : " bars") << " at " << std::fixed << std::setprecision(3) << s.timing.tempo
        << " BPM (" << Seconds(s.frames - s.markers.front(), s.rate);
    if (s.markers.front() > 0) out << " from the first hit at " << Seconds(s.markers.front(), s.rate);
    out << ")\n  markers:";
    for (const int32_t m : s.markers) out << " " << m;
    out << "\n";
    for (const OutputFile& file : s.plan.files()) {
        out << (file.unchanged ? "  unchanged " : "  wrote ") << file.path << "\n";
    }
    if (s.presetMiss > s.rate / 1000) {
        out << "  the preset plays a part up to " << std::setprecision(1) << 1000.0 * s.presetMiss / s.rate
            << " ms from its hit: it lies more than half a part from an even cut (try other --parts)\n";
    }
}

void ShowProgress(size_t done, size_t total, const std::string& path) {
    // The carriage return and the erase sequence redraw the same terminal line, and no newline
    // follows, so the caller must clear it before printing anything else. The count passed in
    // starts at 0.
    std::cerr << "\r\033[Kslicing " << done + 1 << " of " << total << ": " << path << std::flush;
}

int Run(int argc, char** argv) {
    const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    const std::vector<LoopInput> loops = LoopInputs(options.inputs);
    const bool oneLoop = loops.size() == 1;
    const bool progress = loops.size() > 1 && platform::StandardErrorIsTerminal();
    RunFiles run;
    for (const LoopInput& loop : loops) run.inputs.insert(Canonical(loop.path));
    int failed = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        const std::string& path = loops[i].path;
        if (progress) ShowProgress(i, loops.size(), path);
        const LoopTargets targets{TargetFor(options.preset, path, ".preset", oneLoop), options.exportSlices,
                                  TargetFor(options.midi, path, ".mid", oneLoop),
                                  TargetFor(options.picture, path, ".png", oneLoop)};
        try {
            if (!loops[i].problem.empty()) throw SliceError(loops[i].problem);
            SlicedLoop sliced = SliceLoop(path, options, targets);
            sliced.plan.WriteAll(run);
            if (progress) std::cerr << "\r\033[K" << std::flush;
            PrintSummary(std::cout, path, sliced);
        } catch (const SliceError& error) {
            if (progress) std::cerr << "\r\033[K";
            std::cerr << "zendrik-slice: " << path << ": " << error.what() << "\n";
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace zslice

int main(int argc, char** argv) {
    // Catches what is thrown outside the per-loop handler, such as errors from listing the inputs,
    // and turns it into a message and status 1.
    try {
        return zslice::Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "zendrik-slice: " << error.what() << "\n";
        return 1;
    }
}
