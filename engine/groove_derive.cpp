// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/groove_derive.h"

#include <algorithm>
#include <iterator>

#include "engine/beat_engine.h"
#include "engine/numeric.h"
#include "engine/shared_field.h"

namespace zendrik {

// Measures each inner marker against an even grid over the markers' span and writes the shift for
// both passes of the loop; an empty or reversed span leaves all offsets 0.
void DeriveGrooveOffsets(const int32_t (&m)[kMarkerCount], int32_t partCount, int8_t (&g)[kGrooveEntries]) {
    const int n = ClampParts(partCount);
    std::fill(std::begin(g), std::end(g), int8_t{0});
    const int64_t span = int64_t{m[n]} - m[0];
    for (int i = 1; span > 0 && i < n; ++i) {
        // With 16 parts over 16000 frames, marker 1 at 1100 gives 264 - 240 + 1 = 25.
        const int64_t offset = (int64_t{m[i]} - m[0]) * n * kGrooveUnitsPerPart / span - kGrooveUnitsPerPart * i + 1;
        const auto a = static_cast<int8_t>(std::clamp<int64_t>(offset, -kMaxGrooveShift, kMaxGrooveShift));
        g[2 * i] = g[2 * i + 2 * n] = a;
        const auto mean = static_cast<int8_t>((a + g[2 * i - 2]) / 2);
        // The entry between two markers takes their mean, so i must ascend: the previous marker's
        // offset is already stored.
        g[2 * i - 1] = g[2 * i - 1 + 2 * n] = mean;
    }
}

void BeatEngine::DeriveGroove() {
    int32_t m[kMarkerCount];
    for (int i = 0; i < kMarkerCount; ++i) m[i] = LoadShared(record_.markers[i]);
    int8_t g[kGrooveEntries];
    DeriveGrooveOffsets(m, LoadShared(record_.partCount), g);
    StoreSharedArray(record_.grooveOffsets, g);
}

}  // namespace zendrik
