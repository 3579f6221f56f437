// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/even_markers.h"

#include <algorithm>

#include "engine/shared_field.h"

namespace zendrik {

namespace {

// The part count as far as the markers reach; repaired records hold 4 to 16.
int MarkedParts(const EffectProgram& r) { return std::clamp(LoadShared(r.partCount), 1, kMaxParts); }

}  // namespace

void SpreadInnerMarkers(EffectProgram& r) {
    const int n = MarkedParts(r);
    const int64_t first = LoadShared(r.markers[0]);
    const int64_t span = LoadShared(r.markers[n]) - first;
    for (int i = 1; i < n; ++i) StoreShared(r.markers[i], static_cast<int32_t>(first + i * span / n));
}

void SetEvenMarkers(EffectProgram& r) {
    const int n = MarkedParts(r);
    StoreShared(r.markers[0], int32_t{0});
    StoreShared(r.markers[n], LoadShared(r.waveLength));
    SpreadInnerMarkers(r);
}

}  // namespace zendrik
