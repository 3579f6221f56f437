// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/score.h"

namespace zrender {

// Scans the changes in order; times before the first take its tempo, and an empty list gives 120.
double TempoAt(const std::vector<TempoChange>& tempos, double seconds) {
    double bpm = tempos.empty() ? 120.0 : tempos.front().bpm;
    for (const TempoChange& change : tempos) {
        if (change.seconds > seconds) break;
        bpm = change.bpm;
    }
    return bpm;
}

}  // namespace zrender
