// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/render_warnings.h"

#include <set>

namespace zrender {

namespace {

// Collects warnings from the loaded program and the score without altering either; an empty list
// means there is nothing to say.
constexpr int kLowestKey = 36;   // C1
constexpr int kHighestKey = 67;  // G3

// A note-on with velocity 0 is a note-off in MIDI, so it does not count.
bool IsNoteOn(const TimedEvent& e) { return (e.status & 0xF0) == 0x90 && e.data2 > 0; }

std::string KeysOutside(const Score& score) {
    // The set sorts and removes repeats: keys 70, 30, 70 are listed as "30, 70".
    std::set<int> outside;
    for (const TimedEvent& e : score.events) {
        if (IsNoteOn(e) && (e.data1 < kLowestKey || e.data1 > kHighestKey)) outside.insert(e.data1);
    }
    std::string list;
    for (const int key : outside) list += (list.empty() ? "" : ", ") + std::to_string(key);
    return list;
}

}  // namespace

std::vector<std::string> RenderWarnings(const LoadedProgram& program, const Score& score) {
    std::vector<std::string> warnings;
    // Both warnings rest on the record's own instrument, so other plug-ins get none.
    if (!program.beatRecord) return warnings;
    if (program.wavePath.empty()) {
        warnings.push_back("no loop given (--loop, or a preset that names one): the output is silence");
    }
    if (const std::string keys = KeysOutside(score); !keys.empty()) {
        warnings.push_back("notes outside 36 to 67 (C1 to G3) play nothing: " + keys);
    }
    return warnings;
}

}  // namespace zrender
