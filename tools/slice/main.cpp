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
    // Taking the character as unsigned matters, since tolower is undefined for negative values
    // other than EOF. "LOOP.WAV" is matched as well.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".wav";
}

// Loops named one by one, and the .wav files of each folder named, by name.
std::vector<std::string> LoopPaths(const std::vector<std::string>& inputs) {
    std::vector<std::string> loops;
    for (const std::string& input : inputs) {
        // A path that does not exist is no directory either, so it joins the list as a loop and is
        // not reported here.
        if (!std::filesystem::is_directory(input)) {
            loops.push_back(input);
            continue;
        }
        std::vector<std::string> found;
        // Subfolders are not searched. The iterator's order is unspecified, so the names are
        // sorted below to give the same order on every run.
        for (const auto& entry : std::filesystem::directory_iterator(input)) {
            if (entry.is_regular_file() && IsWaveName(entry.path())) found.push_back(entry.path().string());
        }
        // Thrown before any loop is sliced, so one folder without loops ends the whole run.
        if (found.empty()) throw SliceError(input + ": no .wav files in this folder");
        std::sort(found.begin(), found.end());
        loops.insert(loops.end(), found.begin(), found.end());
    }
    return loops;
}

// A path names a file for one loop; for several loops, or when it is a folder, a folder.
std::string TargetFor(const std::string& option, const std::string& loop, const char* extension, bool oneLoop) {
    if (option.empty()) return "";
    // With the option "out" and the loop "beats/kick.wav", one loop writes to "out" itself unless
    // that is a folder; otherwise the MIDI target is "out/kick.mid".
    if (oneLoop && !std::filesystem::is_directory(option)) return option;
    return (std::filesystem::path(option) / std::filesystem::path(loop).stem()).string() + extension;
}

std::string Seconds(int64_t frames, int32_t rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frames) / rate);
    return text;
}

void PrintSummary(std::ostream& out, const std::string& path, const SlicedLoop& s) {
    // Markers are the parts' boundaries, so five of them make four parts. The list must not be
    // empty, or the subtraction wraps around and front() is invalid.
    const size_t parts = s.markers.size() - 1;
    out << path << ": " << parts << " parts at " << parts << " of " << s.hits.size() << " hits, " << s.timing.bars
        << (s.timing.bars == 1 ? " bar" : " bars") << " at " << std::fixed << std::setprecision(3) << s.timing.tempo
        << " BPM (" << Seconds(s.frames - s.markers.front(), s.rate);
    if (s.markers.front() > 0) out << " from the first hit at " << Seconds(s.markers.front(), s.rate);
    out << ")\n  markers:";
    for (const int32_t m : s.markers) out << " " << m;
    out << "\n";
    for (const OutputFile& file : s.plan.files()) out << "  wrote " << file.path << "\n";
    // The threshold is one millisecond in whole frames, 44 at 44100 Hz. A miss of 88 frames there
    // is reported as 2.0 ms, with one decimal because std::fixed is still in force from above.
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
    const std::vector<std::string> loops = LoopPaths(options.inputs);
    const bool oneLoop = loops.size() == 1;
    // The redrawn line is kept out of redirected error output, where the control characters would
    // only be clutter.
    const bool progress = loops.size() > 1 && platform::StandardErrorIsTerminal();
    // One set serves the whole run: every loop's WriteAll gets the same one.
    std::set<std::string> written;
    int failed = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (progress) ShowProgress(i, loops.size(), loops[i]);
        const LoopTargets targets{TargetFor(options.preset, loops[i], ".preset", oneLoop), options.exportSlices,
                                  TargetFor(options.midi, loops[i], ".mid", oneLoop)};
        // A SliceError costs only its own loop: it is printed and counted, and the next loop
        // follows. Other exceptions leave Run and end the program in main.
        try {
            SlicedLoop sliced = SliceLoop(loops[i], options, targets);
            // Writing comes before the summary, so the "wrote" lines appear only once WriteAll has
            // returned without throwing.
            sliced.plan.WriteAll(written);
            if (progress) std::cerr << "\r\033[K" << std::flush;
            PrintSummary(std::cout, loops[i], sliced);
        } catch (const SliceError& error) {
            if (progress) std::cerr << "\r\033[K";
            std::cerr << "zendrik-slice: " << loops[i] << ": " << error.what() << "\n";
            ++failed;
        }
    }
    // One failed loop is enough for status 1, even when the others were written.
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
