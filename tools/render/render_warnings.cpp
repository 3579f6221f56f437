/*
 * Compares a loaded program with the score and the render rate, and returns the mismatches as text
 * for the caller to show. A program without a beat record skips the checks altogether. The loop's
 * file is opened only to learn its rate.
 */
#include "tools/render/render_warnings.h"

#include <fstream>
#include <set>

#include "engine/wave_format.h"

namespace zrender {

namespace {

constexpr int kLowestKey = 36;   // C1
constexpr int kHighestKey = 67;  // G3

// The mask drops the channel, so 0x93 counts like 0x90. In MIDI a note-on with velocity 0 is a
// note-off, hence the test of data2.
bool IsNoteOn(const TimedEvent& e) { return (e.status & 0xF0) == 0x90 && e.data2 > 0; }

std::string KeysOutside(const Score& score) {
    // The set names each key once and in rising order: keys 72, 30 and 72 give "30, 72".
    std::set<int> outside;
    for (const TimedEvent& e : score.events) {
        if (IsNoteOn(e) && (e.data1 < kLowestKey || e.data1 > kHighestKey)) outside.insert(e.data1);
    }
    std::string list;
    for (const int key : outside) list += (list.empty() ? "" : ", ") + std::to_string(key);
    return list;
}

// The rate the loop's file states, as the plug-in's reader takes it; 0 when unreadable.
int32_t LoopRate(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    zendrik::WaveLayout layout;
    return file && zendrik::ParseWaveLayout(file, layout) == zendrik::WaveProblem::none ? layout.rate : 0;
}

}  // namespace

std::vector<std::string> RenderWarnings(const LoadedProgram& program, const Score& score, int32_t renderRate) {
    std::vector<std::string> warnings;
    if (!program.beatRecord) return warnings;
    if (program.wavePath.empty()) {
        warnings.push_back("no loop given (--loop, or a preset that names one): the output is silence");
    }
    if (const std::string keys = KeysOutside(score); !keys.empty()) {
        warnings.push_back("notes outside 36 to 67 (C1 to G3) play nothing: " + keys);
    }
    // Zero means the rate is unknown and skips the comparison below, so an unreadable loop adds no
    // warning here.
    const int32_t loopRate = program.wavePath.empty() ? 0 : LoopRate(program.wavePath);
    if (loopRate > 0 && loopRate != renderRate) {
        warnings.push_back("the loop's sample rate is " + std::to_string(loopRate) + " Hz, the render's " +
                           std::to_string(renderRate) + " Hz: the loop plays " +
                           (loopRate > renderRate ? "slower and lower" : "faster and higher"));
    }
    return warnings;
}

}  // namespace zrender
