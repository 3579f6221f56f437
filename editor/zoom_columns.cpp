// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/zoom_columns.h"

#include <algorithm>
#include <cmath>

#include "engine/shared_field.h"

namespace zendrik {

namespace {

// |trunc(x × 83 × 0.5)| only grows with |x|, so the column's extreme levels
// come from its extreme absolute sums.
uint8_t Level(float absoluteSum) { return static_cast<uint8_t>(absoluteSum * 83.0f * 0.5f); }

}  // namespace

void ComputeZoomColumns(const EffectProgram& record, const LoopSamples& samples, double zoomStart, double zoomEnd,
                        ZoomColumns& columns) {
    if (!NamesWaveFile(record.wavePath)) {
        columns.fill({0, 0});
        return;
    }
    const int32_t length = LoadShared(record.waveLength);
    const int64_t start = static_cast<int64_t>(length * zoomStart);
    // Never past the samples that are really there.
    const int64_t end = std::min(static_cast<int64_t>(length * zoomEnd), samples.last + 1);
    columns.fill({255, 0});
    const int64_t count = end - start;
    if (count <= 0) return;
    const float* first = samples.start + start;
    const float* second = first + samples.channelOffset;
    // Sample j of the window lies in column j × 470 / count, counted exactly:
    // a running float position falls behind on long windows and leaves the
    // last columns empty.
    int64_t j = 0;
    for (int k = 0; k < kZoomColumnCount; ++k) {
        const int64_t next = ((k + 1) * count + kZoomColumnCount - 1) / kZoomColumnCount;
        if (j >= next) continue;
        float lowest = std::fabs(first[j] + second[j]);
        float highest = lowest;
        for (++j; j < next; ++j) {
            const float v = std::fabs(first[j] + second[j]);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        columns[static_cast<size_t>(k)] = {Level(lowest), Level(highest)};
    }
}

}  // namespace zendrik
