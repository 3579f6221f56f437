// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/slice/slice_scores.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zcheck {

namespace {

// The true hit each frame belongs to, or -1.
std::vector<int> Match(const std::vector<int32_t>& truth, const std::vector<int32_t>& frames, int32_t rate) {
    // The window in frames: at 44100 Hz, 441 before the true hit and 1323 after it.
    const int32_t before = rate / 100;
    const int32_t after = 3 * rate / 100;
    std::vector<bool> taken(truth.size(), false);
    std::vector<int> matched(frames.size(), -1);
    for (size_t i = 0; i < frames.size(); ++i) {
        int best = -1;
        for (size_t t = 0; t < truth.size(); ++t) {
            const int32_t offset = frames[i] - truth[t];
            // A true hit already claimed by an earlier frame is out of reach, so a second
            // detection of the same hit ends up as -1 or at a neighbouring hit.
            if (taken[t] || offset < -before || offset > after) continue;
            // The nearest free hit wins; on a tie the one listed first stays.
            if (best < 0 || std::abs(offset) < std::abs(frames[i] - truth[static_cast<size_t>(best)])) {
                best = static_cast<int>(t);
            }
        }
        if (best >= 0) taken[static_cast<size_t>(best)] = true;
        matched[i] = best;
    }
    return matched;
}

}  // namespace

// Sums the counts and widens the range of offsets. The list of missed hits is not merged, as its
// frames mean something only within their own loop.
void HitScore::Add(const HitScore& o) {
    hits += o.hits;
    found += o.found;
    detected += o.detected;
    falseHits += o.falseHits;
    markers += o.markers;
    onTime += o.onTime;
    late += o.late;
    earliestMs = std::min(earliestMs, o.earliestMs);
    latestMs = std::max(latestMs, o.latestMs);
}

HitScore ScoreHits(const std::vector<int32_t>& truth, const std::vector<int32_t>& detected,
                   const std::vector<int32_t>& markers, int32_t rate) {
    HitScore s;
    s.hits = static_cast<int>(truth.size());
    s.detected = static_cast<int>(detected.size());
    const std::vector<int> owners0 = Match(truth, detected, rate);
    std::vector<bool> seen(truth.size(), false);
    // Each detected hit counts either as found or as false, so the two add up to `detected`.
    for (const int m : owners0) {
        (m < 0 ? s.falseHits : s.found) += 1;
        if (m >= 0) seen[static_cast<size_t>(m)] = true;
    }
    for (size_t t = 0; t < truth.size(); ++t) {
        if (!seen[t]) s.missed.push_back(truth[t]);
    }
    // Drops the last marker, the end of the wave. The list must therefore hold at least one entry.
    const std::vector<int32_t> starts(markers.begin(), markers.end() - 1);
    const std::vector<int> owners = Match(truth, starts, rate);
    for (size_t i = 0; i < starts.size(); ++i) {
        ++s.markers;
        // A marker near no true hit still counts in `markers`, so it lowers the on-time share
        // without touching the offsets.
        if (owners[i] < 0) continue;
        // Negative means early. At 44100 Hz, 44 frames after the hit are 0.998 ms and on time, 45
        // are 1.02 ms and late; a marker 4 ms early is neither.
        const double ms = 1000.0 * (starts[i] - truth[static_cast<size_t>(owners[i])]) / rate;
        s.earliestMs = std::min(s.earliestMs, ms);
        s.latestMs = std::max(s.latestMs, ms);
        if (ms > 1.0) ++s.late;
        if (ms >= -3.0 && ms <= 1.0) ++s.onTime;
    }
    return s;
}

double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // Level does not matter: a copy at half volume still gives 1. A constant signal has no
    // variance and gives 0, and so does an empty one, whose sums stay 0.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace zcheck
