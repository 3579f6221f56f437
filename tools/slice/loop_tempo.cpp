// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/loop_tempo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zslice {

namespace {

constexpr int kMostBars = 9;
constexpr double kTieMargin = 0.04;  // in sixteenths: grids closer than this match equally well
// Loops of 1, 2, 4 or 8 bars at 60 to 200 BPM are the rule: another reading must
// match clearly better. A swung loop matches the grid of twice as many bars at
// twice the tempo, or of half as many again at half as fast again, nearly as well
// as its own.
constexpr double kUnusualPenalty = 0.15;
constexpr double kSlowest = 60.0;
constexpr double kFastest = 200.0;
// What kicks and snares on the beats are worth against the grid: a reading that
// puts them there wins over one whose grid fits a swung or flammed loop a
// little better.
constexpr double kBeatWeight = 0.2;
constexpr float kBodyShare = 0.15f;  // of the loudest body: a kick or a snare, not a ghost note

struct Candidate {
    int bars;
    double tempo;
    double error;  // mean distance of the hits from the grid, in sixteenths, the penalties, less the beat's worth
    double beat;   // how well the loud hits mark the beats, 0 to 1
};

double LoopLength(int32_t rate, int bars, double tempo) { return static_cast<double>(rate) * bars * 240.0 / tempo; }

// The plug-in's loop length, with the record's 32-bit tempo.
int64_t PluginLength(int32_t rate, int bars, float tempo) {
    return static_cast<int64_t>(std::trunc(LoopLength(rate, bars, static_cast<double>(tempo))));
}

// A whole-number tempo from 60 to 200 at which `bars` last `span` frames, give
// or take `slack` frames.
std::optional<int> WholeTempo(int32_t span, int bars, int32_t rate, int32_t slack) {
    const auto tempo = static_cast<int>(std::lround(LoopLength(rate, bars, span)));
    if (tempo < kSlowest || tempo > kFastest) return std::nullopt;
    if (std::llabs(PluginLength(rate, bars, static_cast<float>(tempo)) - span) > slack) return std::nullopt;
    return tempo;
}

// Whether the span is a whole number of bars at a whole-number tempo; a file
// cut at a rounded frame still is.
bool AnyWholeTempo(int32_t span, int32_t rate, const std::optional<int>& bars) {
    for (int b = 1; b <= kMostBars; ++b) {
        if ((!bars || *bars == b) && WholeTempo(span, b, rate, 1)) return true;
    }
    return false;
}

// Where the loop starts: at its first hit when the file's start lies before it
// and only the first hit (or a point at most 3 ms before it, 1 ms after it) makes
// the span a whole number of bars at a whole-number tempo; else the file's start.
int32_t LoopStart(const std::vector<Hit>& hits, int32_t frames, int32_t rate, const std::optional<int>& bars) {
    if (hits.empty() || hits.front().frame == 0 || AnyWholeTempo(frames, rate, bars)) return 0;
    const int32_t hit = hits.front().frame;
    for (int32_t start = hit; start >= std::max(hit - 3 * rate / 1000, 1); --start) {
        if (AnyWholeTempo(frames - start, rate, bars)) return start;
    }
    for (int32_t start = hit + 1; start <= std::min(hit + rate / 1000, frames - 1); ++start) {
        if (AnyWholeTempo(frames - start, rate, bars)) return start;
    }
    return 0;
}

// The mean distance of the hits from the sixteenth grid, once the grid is moved
// by the hits' common offset: a loop whose hits all lie a little late of the
// file's start still plays on its grid.
double GridError(const std::vector<Hit>& hits, int32_t start, int32_t span, int bars) {
    const double sixteenth = static_cast<double>(span) / (16.0 * bars);
    std::vector<double> phases;  // of each hit within its sixteenth, -0.5 to 0.5
    double sine = 0.0;
    double cosine = 0.0;
    for (const Hit& hit : hits) {
        if (hit.frame < start) continue;
        const double place = (hit.frame - start) / sixteenth;
        phases.push_back(place - std::round(place));
        sine += std::sin(2.0 * std::numbers::pi * phases.back());
        cosine += std::cos(2.0 * std::numbers::pi * phases.back());
    }
    if (phases.empty()) return 0.0;
    const double offset = std::atan2(sine, cosine) / (2.0 * std::numbers::pi);
    double sum = 0.0;
    for (const double phase : phases) {
        const double moved = phase - offset;
        sum += std::fabs(moved - std::round(moved));
    }
    return sum / static_cast<double>(phases.size());
}

// Kicks and snares mostly fall on the beats, and on most beats: a reading at
// twice the tempo leaves every other beat without one, a reading at half the
// tempo puts as many between the beats as on them. They are told from the hats
// by their bodies, the lows they add (a snare's can be a fifth of a kick's).
// The share of them on a beat times the share of beats that have one; nothing
// when most hits have bodies, as in a loop of even sixteenths.
double BeatScore(const std::vector<Hit>& hits, int32_t start, int32_t span, int bars) {
    float loudest = 0.0f;
    for (const Hit& hit : hits) loudest = std::max(loudest, hit.body);
    const double beat = static_cast<double>(span) / (4.0 * bars);
    std::vector<bool> marked(static_cast<size_t>(4 * bars), false);
    int loud = 0;
    int onBeat = 0;
    for (const Hit& hit : hits) {
        if (hit.frame < start || hit.body < kBodyShare * loudest || loudest <= 0.0f) continue;
        ++loud;
        const double place = (hit.frame - start) / beat;
        const auto nearest = static_cast<int64_t>(std::lround(place));
        if (std::fabs(place - static_cast<double>(nearest)) > 0.125) continue;  // half a sixteenth
        ++onBeat;
        marked[static_cast<size_t>(nearest % static_cast<int64_t>(marked.size()))] = true;
    }
    const auto covered = static_cast<double>(std::count(marked.begin(), marked.end(), true));
    const auto counted = std::count_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.frame >= start; });
    if (loud == 0 || loud > 0.6 * static_cast<double>(counted)) return 0.0;
    return static_cast<double>(onBeat) / loud * covered / static_cast<double>(marked.size());
}

bool InUsualRange(double tempo) { return tempo >= kSlowest && tempo <= kFastest; }
bool UsualBarCount(int bars) { return (bars & (bars - 1)) == 0; }  // 1, 2, 4 or 8

// Among grids that match equally well: a tempo of 60 to 200, then a bar count
// of 1, 2, 4 or 8, then the loud hits on the beats, then the tempo nearest 120.
bool Likelier(const Candidate& a, const Candidate& b) {
    constexpr double kClearlyBetterBeat = 0.1;
    if (InUsualRange(a.tempo) != InUsualRange(b.tempo)) return InUsualRange(a.tempo);
    if (UsualBarCount(a.bars) != UsualBarCount(b.bars)) return UsualBarCount(a.bars);
    if (std::fabs(a.beat - b.beat) > kClearlyBetterBeat) return a.beat > b.beat;
    return std::fabs(std::log(a.tempo / 120.0)) < std::fabs(std::log(b.tempo / 120.0));
}

int EstimateBars(const std::vector<Hit>& hits, int32_t start, int32_t span, int32_t rate) {
    std::vector<Candidate> candidates;
    for (int bars = 1; bars <= kMostBars; ++bars) {
        const double tempo = LoopLength(rate, bars, span);  // the same formula solved for the tempo
        const double penalty =
            (UsualBarCount(bars) ? 0.0 : kUnusualPenalty) + (InUsualRange(tempo) ? 0.0 : kUnusualPenalty);
        const double beat = BeatScore(hits, start, span, bars);
        candidates.push_back({bars, tempo, GridError(hits, start, span, bars) + penalty - kBeatWeight * beat, beat});
    }
    // Tempos a drummer plays, when any bar count gives one.
    const auto playable = [](const Candidate& c) { return c.tempo >= 40.0 && c.tempo <= 300.0; };
    if (std::any_of(candidates.begin(), candidates.end(), playable)) {
        std::erase_if(candidates, [&](const Candidate& c) { return !playable(c); });
    }
    double best = 1.0;
    for (const Candidate& c : candidates) best = std::min(best, c.error);
    std::erase_if(candidates, [&](const Candidate& c) { return c.error > best + kTieMargin; });
    return std::min_element(candidates.begin(), candidates.end(), Likelier)->bars;
}

}  // namespace

float TempoForLength(int32_t span, int bars, int32_t rate) {
    if (const auto whole = WholeTempo(span, bars, rate, 0)) return static_cast<float>(*whole);
    auto tempo = static_cast<float>(LoopLength(rate, bars, span));
    const auto length = [&](float t) { return PluginLength(rate, bars, t); };
    while (length(tempo) < span) tempo = std::nextafter(tempo, 0.0f);
    while (length(tempo) > span) tempo = std::nextafter(tempo, 1e9f);
    return tempo;
}

LoopTiming FindTiming(const std::vector<Hit>& hits, int32_t frames, int32_t rate, const TimingOverrides& overrides) {
    LoopTiming timing;
    timing.start = LoopStart(hits, frames, rate, overrides.bars);
    const int32_t span = frames - timing.start;
    if (overrides.tempo) {
        const auto fitting = static_cast<int>(std::lround(span * *overrides.tempo / (rate * 240.0)));
        timing.bars = overrides.bars.value_or(std::clamp(fitting, 1, kMostBars));
        timing.tempo = static_cast<float>(*overrides.tempo);
        return timing;
    }
    timing.bars = overrides.bars.value_or(EstimateBars(hits, timing.start, span, rate));
    timing.tempo = TempoForLength(span, timing.bars, rate);
    return timing;
}

}  // namespace zslice
