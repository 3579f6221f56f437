/*
 * Chooses which hits start parts and turns them into frame positions. KeepHits picks by strength
 * and then restores time order, which PartMarkers relies on: it limits each marker by the one
 * before it. The result has one entry more than there are parts, so part p runs from marker p up
 * to marker p + 1.
 */
#include "tools/slice/part_markers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

constexpr float kQuiet = 1.0f / 1024.0f;  // about -60 dBFS

// The louder channel counts, so a frame is quiet only when both are.
float Level(const std::vector<float>& left, const std::vector<float>& right, int32_t frame) {
    const auto f = static_cast<size_t>(frame);
    return std::max(std::fabs(left[f]), std::fabs(right[f]));
}

// The plain sum will do, as only its sign and relative size are used.
float Mix(const std::vector<float>& left, const std::vector<float>& right, int32_t frame) {
    const auto f = static_cast<size_t>(frame);
    return left[f] + right[f];
}

// The nearest frame at or before the hit where the loop is quiet or its mix of
// both channels crosses zero, so that a part starting there starts without a
// click; the hit itself when there is none within reach.
int32_t SnapBack(const std::vector<float>& left, const std::vector<float>& right, int32_t hit, int32_t earliest) {
    for (int32_t f = hit; f >= earliest; --f) {
        if (Level(left, right, f) <= kQuiet) return f;
        // The test on earliest keeps f - 1 within reach. Of the two frames around the crossing the
        // one nearer zero wins: -0.1 before 0.3 gives f - 1, and a tie gives f.
        if (f > earliest && (Mix(left, right, f - 1) < 0.0f) != (Mix(left, right, f) < 0.0f)) {
            return std::fabs(Mix(left, right, f - 1)) < std::fabs(Mix(left, right, f)) ? f - 1 : f;
        }
    }
    return hit;
}

}  // namespace

std::vector<Hit> KeepHits(const std::vector<Hit>& hits, std::optional<int> parts) {
    const auto found = static_cast<int>(hits.size());
    const int wanted = parts.value_or(std::min(found, kMostParts));
    // Both tests are needed. Six hits fail --parts 8 by the first; three hits without a count make
    // wanted 3, pass the first and fail the second, and the message then asks for 4.
    if (found < wanted || found < kFewestParts) {
        throw SliceError("found " + std::to_string(found) + (found == 1 ? " hit" : " hits") + " where " +
                         std::to_string(std::max(wanted, kFewestParts)) +
                         " parts need as many (try a higher --sensitivity or a smaller --min-gap)");
    }
    std::vector<Hit> kept = hits;
    // Stable, so among equally strong hits those that came first in the input are kept.
    std::stable_sort(kept.begin(), kept.end(), [](const Hit& a, const Hit& b) { return a.strength > b.strength; });
    kept.resize(static_cast<size_t>(wanted));
    std::sort(kept.begin(), kept.end(), [](const Hit& a, const Hit& b) { return a.frame < b.frame; });
    return kept;
}

std::vector<int32_t> PartMarkers(const std::vector<Hit>& kept, const std::vector<float>& left,
                                 const std::vector<float>& right, int32_t rate, bool snap) {
    const int32_t reach = rate / 500;  // 2 ms
    std::vector<int32_t> markers;
    for (const Hit& hit : kept) {
        // Starting one past the previous marker keeps two markers from meeting. At rate 44100
        // reach is 88 frames: with a marker at 1000, a hit at 1050 may go back to 1001, not to
        // 962.
        const int32_t earliest = std::max(markers.empty() ? 0 : markers.back() + 1, hit.frame - reach);
        markers.push_back(snap ? SnapBack(left, right, hit.frame, earliest) : hit.frame);
    }
    markers.push_back(static_cast<int32_t>(left.size()));
    return markers;
}

}  // namespace zslice
