// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/marker_cut.h"

#include <algorithm>

#include "engine/numeric.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

// Markers from + 1 .. to evenly from marker `from` to `end`, multiplication first.
void CutEvenly(int32_t (&m)[kMarkerCount], int from, int to, int32_t end) {
    // 64-bit, because k * span below can exceed 32 bits on a long wave.
    const int64_t first = m[from];
    const int64_t span = end - first;
    const int parts = to - from;
    // Multiplying before dividing spreads the rounding and lands the last marker exactly on `end`:
    // 0 to 10 in 3 parts gives 3, 6, 10. With no parts the loop never divides.
    for (int k = 1; k <= parts; ++k) m[from + k] = static_cast<int32_t>(first + k * span / parts);
}

}  // namespace

int PartsCutInOrder(const int32_t (&m)[kMarkerCount], int32_t length) {
    if (m[0] < 0 || m[0] > length) return 0;
    int parts = 0;
    while (parts < kMaxParts && m[parts + 1] > m[parts] && m[parts + 1] <= length) ++parts;
    return parts;
}

bool CutWave(int32_t (&m)[kMarkerCount], int keptParts, int parts, int32_t length) {
    const int inOrder = PartsCutInOrder(m, length);
    if (inOrder >= parts) return true;
    // A caller may ask to keep more than is in order, so the run found above is the limit.
    const int kept = std::clamp(keptParts, 0, inOrder);
    // Strict increase needs at least one frame a part: with length 100, a kept marker at 98 and 3
    // parts left, 2 < 3 falls through to the full spread.
    if (m[0] >= 0 && m[0] <= length && int64_t{length} - m[kept] >= parts - kept) {
        CutEvenly(m, kept, parts, length);
        return true;
    }
    // CutEvenly starts from the marker's stored value, so this must come first.
    m[0] = 0;
    CutEvenly(m, 0, parts, length);
    return false;
}

void KeepMarkersACut(EffectProgram& r) {
    int32_t m[kMarkerCount];
    // The cut is worked out on a local copy, so the shared record never holds a half-made one of
    // CutWave's steps.
    for (int i = 0; i < kMarkerCount; ++i) m[i] = LoadShared(r.markers[i]);
    const int n = ClampParts(LoadShared(r.partCount));
    if (PartsCutInOrder(m, LoadShared(r.waveLength)) >= n) return;
    CutWave(m, n, n, LoadShared(r.waveLength));
    StoreSharedArray(r.markers, m);
}

}  // namespace zendrik
