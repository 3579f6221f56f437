#include "tools/slice/loop_tempo.h"

#include <algorithm>
#include <cmath>

namespace zslice {

namespace {

constexpr int kMostBars = 9;
constexpr double kTieMargin = 0.04;  // in sixteenths: grids closer than this match equally well
// Loops of 1, 2, 4 or 8 bars at 80 to 160 BPM are the rule: another reading must
// match clearly better. A swung loop matches the grid of twice as many bars at
// twice the tempo, or of half as many again at half as fast again, nearly as well
// as its own.
constexpr double kUnusualPenalty = 0.15;

struct Candidate {
    int bars;
    double tempo;
    double error;  // mean distance of the hits from the grid, in sixteenths, and the penalties
};

double LoopLength(int32_t rate, int bars, double tempo) { return static_cast<double>(rate) * bars * 240.0 / tempo; }

double GridError(const std::vector<Hit>& hits, int32_t firstMarker, int32_t span, int bars) {
    const double sixteenth = static_cast<double>(span) / (16.0 * bars);
    double sum = 0.0;
    int counted = 0;
    for (const Hit& hit : hits) {
        if (hit.frame < firstMarker) continue;
        const double place = (hit.frame - firstMarker) / sixteenth;
        sum += std::fabs(place - std::round(place));
        ++counted;
    }
    return counted == 0 ? 0.0 : sum / counted;
}

bool InUsualRange(double tempo) { return tempo >= 80.0 && tempo <= 160.0; }
bool UsualBarCount(int bars) { return (bars & (bars - 1)) == 0; }  // 1, 2, 4 or 8

// Among grids that match equally well: a tempo of 80 to 160, then a bar count
// of 1, 2, 4 or 8, then the tempo nearest 120.
bool Likelier(const Candidate& a, const Candidate& b) {
    if (InUsualRange(a.tempo) != InUsualRange(b.tempo)) return InUsualRange(a.tempo);
    if (UsualBarCount(a.bars) != UsualBarCount(b.bars)) return UsualBarCount(a.bars);
    return std::fabs(std::log(a.tempo / 120.0)) < std::fabs(std::log(b.tempo / 120.0));
}

int EstimateBars(const std::vector<Hit>& hits, int32_t firstMarker, int32_t span, int32_t rate) {
    std::vector<Candidate> candidates;
    for (int bars = 1; bars <= kMostBars; ++bars) {
        const double tempo = LoopLength(rate, bars, span);  // the same formula solved for the tempo
        const double penalty = (UsualBarCount(bars) ? 0.0 : kUnusualPenalty) + (InUsualRange(tempo) ? 0.0 : kUnusualPenalty);
        candidates.push_back({bars, tempo, GridError(hits, firstMarker, span, bars) + penalty});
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
    auto tempo = static_cast<float>(LoopLength(rate, bars, span));
    const auto length = [&](float t) { return std::trunc(LoopLength(rate, bars, t)); };
    while (length(tempo) < span) tempo = std::nextafter(tempo, 0.0f);
    while (length(tempo) > span) tempo = std::nextafter(tempo, 1e9f);
    return tempo;
}

LoopTiming FindTiming(const std::vector<Hit>& hits, int32_t firstMarker, int32_t span, int32_t rate,
                      const TimingOverrides& overrides) {
    if (overrides.tempo) {
        const auto fitting = static_cast<int>(std::lround(span * *overrides.tempo / (rate * 240.0)));
        return {overrides.bars.value_or(std::clamp(fitting, 1, kMostBars)), static_cast<float>(*overrides.tempo)};
    }
    const int bars = overrides.bars.value_or(EstimateBars(hits, firstMarker, span, rate));
    return {bars, TempoForLength(span, bars, rate)};
}

}  // namespace zslice
