// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/part_markers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/effect_program.h"
#include "engine/groove_derive.h"
#include "engine/loop_timing.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

constexpr int kGrooveReach = 119;  // groove units of 1/240 part: the derived offset is clamped at 120

struct Loop {
    const std::vector<float>& left;
    const std::vector<float>& right;
    int32_t rate;
    LoopTiming timing;
    int32_t frames;
};

float Level(const Loop& loop, int32_t frame) {
    const auto f = static_cast<size_t>(frame);
    return std::max(std::fabs(loop.left[f]), std::fabs(loop.right[f]));
}

// Where the plug-in plays part `part` when its marker lies at `frame`: the
// groove derived from the markers moves the part's grid step.
class PlayedPlace {
public:
    PlayedPlace(const Loop& loop, int parts) : parts_(parts) {
        record_.markers[0] = loop.timing.start;
        for (int i = 1; i < zendrik::kMarkerCount; ++i) record_.markers[i] = loop.frames;
        record_.partCount = parts;
        record_.bars = loop.timing.bars;
        record_.tempo = loop.timing.tempo;
        record_.grooveAmount = 1.0f;
        rate_ = static_cast<float>(loop.rate);
    }
    // In frames: how much later than its marker the part plays.
    int32_t Miss(int part, int32_t frame) {
        record_.markers[part] = frame;
        zendrik::DeriveGrooveOffsets(record_.markers, parts_, record_.grooveOffsets);
        const zendrik::LoopTiming timing = zendrik::ComputeTiming(record_, rate_);
        return timing.stepGrid[2 * part] - (frame - record_.markers[0]);
    }

private:
    zendrik::EffectProgram record_;
    int parts_;
    float rate_ = 0.0f;
};

// The frame from 2 ms before the hit to 1 ms after it that the part plays
// closest to: one the groove reaches exactly where there is one, the quietest
// of those that are as close. The groove counts in units of 1/240 part and
// rounds up, so for a long loop no frame near the hit may be reached exactly.
int32_t SnapMarker(const Loop& loop, PlayedPlace& played, int part, int32_t hit, int32_t earliest) {
    const int32_t from = std::max(earliest, hit - loop.rate / 500);
    const int32_t to = std::min(hit + loop.rate / 1000, loop.frames - 1);
    int32_t best = hit;
    int32_t bestMiss = std::abs(played.Miss(part, hit));
    for (int32_t f = from; f <= to; ++f) {
        const int32_t miss = std::abs(played.Miss(part, f));
        if (miss < bestMiss || (miss == bestMiss && Level(loop, f) < Level(loop, best))) {
            best = f;
            bestMiss = miss;
        }
    }
    return best;
}

// For each part after the first, the strongest hit within the groove's reach of
// its even place, leaving room to snap back; empty when a part has none.
std::vector<Hit> HitsWithinReach(const std::vector<Hit>& hits, const Loop& loop, int parts) {
    const double span = loop.frames - loop.timing.start;
    const double unit = span / (240.0 * parts);
    const double snapRoom = loop.rate / 500.0;
    std::vector<Hit> chosen;
    for (int p = 1; p < parts; ++p) {
        const double even = loop.timing.start + p * span / parts;
        const Hit* best = nullptr;
        for (const Hit& h : hits) {
            const bool after = h.frame > (chosen.empty() ? loop.timing.start : chosen.back().frame) + snapRoom;
            if (!after || h.frame - snapRoom < even - kGrooveReach * unit || h.frame > even + kGrooveReach * unit)
                continue;
            if (best == nullptr || h.strength > best->strength) best = &h;
        }
        if (best == nullptr) return {};
        chosen.push_back(*best);
    }
    return chosen;
}

// The hits after the loop's start, far enough from it to start a part of their own.
std::vector<Hit> LaterHits(const std::vector<Hit>& hits, const Loop& loop) {
    std::vector<Hit> later;
    for (const Hit& h : hits) {
        if (h.frame > loop.timing.start + loop.rate / 50) later.push_back(h);  // 20 ms
    }
    return later;
}

std::vector<Hit> StrongestHits(std::vector<Hit> hits, int count) {
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.strength > b.strength; });
    hits.resize(static_cast<size_t>(std::min<int>(count, static_cast<int>(hits.size()))));
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.frame < b.frame; });
    return hits;
}

std::vector<Hit> ChooseHits(const std::vector<Hit>& later, const Loop& loop, std::optional<int> parts) {
    const int most = std::min(kMostParts, static_cast<int>(later.size()) + 1);
    for (int n = parts.value_or(most); n >= (parts ? *parts : kFewestParts); --n) {
        std::vector<Hit> chosen = HitsWithinReach(later, loop, n);
        if (!chosen.empty()) return chosen;
    }
    return StrongestHits(later, parts.value_or(most) - 1);
}

}  // namespace

std::vector<int32_t> CutLoop(const std::vector<Hit>& hits, const LoopTiming& timing, const std::vector<float>& left,
                             const std::vector<float>& right, int32_t rate, std::optional<int> parts, bool snap) {
    const auto found = static_cast<int>(hits.size());
    const int wanted = parts.value_or(kFewestParts);
    if (found < wanted) {
        throw SliceError("found " + std::to_string(found) + (found == 1 ? " hit" : " hits") + " where " +
                         std::to_string(wanted) +
                         " parts need as many (try a higher --sensitivity or a smaller --min-gap)");
    }
    const Loop loop{left, right, rate, timing, static_cast<int32_t>(left.size())};
    const std::vector<Hit> later = LaterHits(hits, loop);
    if (static_cast<int>(later.size()) + 1 < wanted) {
        throw SliceError("found " + std::to_string(later.size() + 1) + " hits from the loop's start where " +
                         std::to_string(wanted) +
                         " parts need as many (try a higher --sensitivity or a smaller --min-gap)");
    }
    const std::vector<Hit> chosen = ChooseHits(later, loop, parts);
    std::vector<int32_t> markers = {timing.start};
    PlayedPlace played(loop, static_cast<int>(chosen.size()) + 1);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const int32_t earliest = markers.back() + 1;
        const int part = static_cast<int>(i) + 1;
        const int32_t marker = snap ? SnapMarker(loop, played, part, chosen[i].frame, earliest) : chosen[i].frame;
        played.Miss(part, marker);  // the record holds the marker, for the parts after it
        markers.push_back(marker);
    }
    markers.push_back(loop.frames);
    return markers;
}

}  // namespace zslice
