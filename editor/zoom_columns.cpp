#include "editor/zoom_columns.h"

#include <algorithm>
#include <cmath>

#include "engine/shared_field.h"

namespace zendrik {

void ComputeZoomColumns(const EffectProgram& record, const LoopSamples& samples, double zoomStart,
                        double zoomEnd, ZoomColumns& columns) {
    if (!NamesWaveFile(record.wavePath)) {
        columns.fill({0, 0});
        return;
    }
    const int32_t length = LoadShared(record.waveLength);
    const int64_t start = static_cast<int64_t>(length * zoomStart);
    // Never past the samples that are really there.
    const int64_t end = std::min(static_cast<int64_t>(length * zoomEnd), samples.last + 1);
    const float step = static_cast<float>(kZoomColumnCount) / static_cast<float>(end - start);
    columns.fill({255, 0});
    float pos = 0.0f;
    for (int64_t i = start; pos < kZoomColumnCount && i < end; ++i) {
        const float mid = (samples.start[i] + samples.start[i + samples.channelOffset]) * 83.0f * 0.5f;
        const auto level = static_cast<uint8_t>(std::abs(static_cast<int>(mid)));
        ZoomColumn& column = columns[static_cast<size_t>(pos)];
        column.lowest = std::min(column.lowest, level);
        column.highest = std::max(column.highest, level);
        pos += step;
    }
}

}  // namespace zendrik
