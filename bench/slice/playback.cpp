// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/slice/playback.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/slice/drum_kits.h"

namespace zcheck {

// Renders a preset by running the renderer as a shell command that holds one note, then reads the
// WAV it wrote back through ReadSound and mixes it to mono.
std::vector<float> PlayKey36(const std::string& renderer, const std::string& preset, int bars, float tempo,
                             int32_t rate, int32_t frames, const std::string& scratch) {
    const std::string out = scratch + "/key36.wav";
    char notes[64];
    // Four beats to the bar: 2 bars give "C1@0:8".
    std::snprintf(notes, sizeof notes, "C1@0:%d", 4 * bars);
    char hostTempo[32];
    std::snprintf(hostTempo, sizeof hostTempo, "%.6f", static_cast<double>(tempo));
    const std::string command = "'" + renderer + "' --preset '" + preset + "' --notes " + notes + " --tempo " +
                                hostTempo + " --rate " + std::to_string(rate) + " --tail 0.1 --out '" + out +
                                "' >/dev/null 2>&1";
    // The empty result makes Correlation return 0, so a failed render counts as a miss.
    if (std::system(command.c_str()) != 0) return {};
    const Sound played = ReadSound(out);
    std::vector<float> mono;
    // Stops at `frames`, which cuts off the extra tail.
    for (size_t f = 0; f < played.left.size() && mono.size() < static_cast<size_t>(frames); ++f) {
        mono.push_back(0.5f * (played.left[f] + played.right[f]));
    }
    return mono;
}

}  // namespace zcheck
