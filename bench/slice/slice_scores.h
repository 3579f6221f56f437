// SPDX-License-Identifier: GPL-3.0-or-later
// How well a slicer's hits and markers match a loop's true hits.
#pragma once

#include <cstdint>
#include <vector>

namespace zcheck {

struct HitScore {
    int hits = 0;                 // true hits
    int found = 0;                // true hits a detected hit lies near
    int detected = 0;             // hits the slicer found
    int falseHits = 0;            // detected hits near no true hit
    int markers = 0;              // markers (the wave's end not counted)
    int onTime = 0;               // markers from 3 ms before to 1 ms after their hit's start
    int late = 0;                 // markers more than 1 ms after it
    std::vector<int32_t> missed;  // the true hits no detected hit lies near
    double earliestMs = 0.0;
    double latestMs = 0.0;

    void Add(const HitScore& other);
};

// A detected hit belongs to the true hit it lies within 10 ms before to 30 ms
// after (a flam's main stroke belongs to its grace note), each to one at most.
HitScore ScoreHits(const std::vector<int32_t>& truth, const std::vector<int32_t>& detected,
                   const std::vector<int32_t>& markers, int32_t rate);

// Pearson's correlation of two signals over the length of the shorter.
double Correlation(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace zcheck
