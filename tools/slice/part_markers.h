// From the hits to the parts: which hits start parts, and the markers, each
// moved back to a quiet point or zero crossing just before its hit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/slice/hit_detection.h"

namespace zslice {

inline constexpr int kFewestParts = 4;
inline constexpr int kMostParts = 16;

// The `parts` strongest hits, or without a count as many as were found, at
// most 16; in time order. Throws SliceError when too few were found.
std::vector<Hit> KeepHits(const std::vector<Hit>& hits, std::optional<int> parts);

// Marker 0 at the first kept hit, one marker per hit, the last at the wave's
// end; with `snap`, each marker moved back at most 2 ms, never past the
// marker before it.
std::vector<int32_t> PartMarkers(const std::vector<Hit>& kept, const std::vector<float>& left,
                                 const std::vector<float>& right, int32_t rate, bool snap);

}  // namespace zslice
