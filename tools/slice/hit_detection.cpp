// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/hit_detection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "tools/slice/high_flux.h"

namespace zslice {

namespace {

// The loop in blocks of a millisecond: the energy of its sample-to-sample
// change, which weighs the bright attack of a hit over the low notes ringing
// under it.
std::vector<double> BrightEnergy(const std::vector<float>& mono, int32_t block) {
    std::vector<double> energy((mono.size() + static_cast<size_t>(block) - 1) / static_cast<size_t>(block), 0.0);
    for (size_t i = 1; i < mono.size(); ++i) {
        const double change = double{mono[i]} - mono[i - 1];
        energy[i / static_cast<size_t>(block)] += change * change;
    }
    return energy;
}

// How much the bright energy must rise at a hit: 10 dB at sensitivity 0, 3 dB
// at the default 0.7, any rise at 1.
double ThresholdDb(double sensitivity) { return 10.0 - 10.0 * std::clamp(sensitivity, 0.0, 1.0); }

// How one band of the loop is watched for hits, in blocks of a millisecond.
struct Band {
    int window;      // how long a hit's rise is summed over
    int lookBack;    // how far back the loudest the band was is taken from
    double extraDb;  // rise needed on top of the sensitivity's
    double floorDb;  // below the band's loudest
};

// Bright attacks are short; the 13 ms before one reach past the brief dip of a
// rattling open hat, whose return is no new hit. A kick's body takes longer to
// show, its own slow swell must not count as another rise, and the lows of a
// hit ring for long, so only a clear rise from well above the quiet counts there.
constexpr Band kBright{3, 13, 0.0, 50.0};
constexpr Band kLow{5, 20, 6.0, 30.0};

// A hit is where a band's energy over the next window rises by the threshold
// over the most it was in the time before, and is not far below the band's
// loudest: a hit over a ringing cymbal still adds its own attack, and a
// buzz that repeats its own small attacks does not rise above it.
std::vector<int32_t> OnsetFrames(const std::vector<double>& energy, int32_t block, Band band,
                                 const DetectionSettings& settings) {
    const auto blocks = static_cast<int>(energy.size());
    std::vector<double> window(energy.size() + 1, 0.0);  // running sums
    for (int i = 0; i < blocks; ++i)
        window[static_cast<size_t>(i) + 1] = window[static_cast<size_t>(i)] + energy[static_cast<size_t>(i)];
    const auto sum = [&](int from) {
        const int a = std::clamp(from, 0, blocks);
        const int b = std::clamp(from + band.window, 0, blocks);
        return window[static_cast<size_t>(b)] - window[static_cast<size_t>(a)];
    };
    double loudest = 0.0;
    for (int i = 0; i < blocks; ++i) loudest = std::max(loudest, sum(i));
    const double floor = loudest * std::pow(10.0, -band.floorDb / 10.0);
    const double threshold = std::pow(10.0, (ThresholdDb(settings.sensitivity) + band.extraDb) / 10.0);
    const auto gap = static_cast<int>(settings.minimumGapMs);
    const auto before = [&](int i) {
        double most = 0.0;
        for (int j = i - band.lookBack; j <= i - band.window; ++j) most = std::max(most, sum(j));
        return most;
    };
    std::vector<int32_t> frames;
    for (int i = 0; i < blocks; ++i) {
        const double ahead = sum(i);
        if (ahead < floor || ahead < threshold * (before(i) + floor)) continue;
        // The steepest rise of this attack, within the next window.
        int best = i;
        double bestRise = 0.0;
        for (int j = i; j < std::min(i + band.window, blocks); ++j) {
            const double rise = sum(j) / (before(j) + floor);
            if (rise > bestRise) {
                bestRise = rise;
                best = j;
            }
        }
        frames.push_back(best * block);
        i = best + gap - 1;
    }
    return frames;
}

std::vector<double> BlockEnergy(const std::vector<float>& signal, int32_t block) {
    std::vector<double> energy((signal.size() + static_cast<size_t>(block) - 1) / static_cast<size_t>(block), 0.0);
    for (size_t i = 0; i < signal.size(); ++i) energy[i / static_cast<size_t>(block)] += double{signal[i]} * signal[i];
    return energy;
}

float Rms(const std::vector<float>& mono, int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, static_cast<int64_t>(mono.size()));
    if (to <= from) return 0.0f;
    double sum = 0.0;
    for (int64_t i = from; i < to; ++i) sum += double{mono[static_cast<size_t>(i)]} * mono[static_cast<size_t>(i)];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// The level of the loop's highs around each frame of [from, to): the RMS of the
// sample-to-sample change over a millisecond. A hit's attack is bright; the low
// notes that ring under it hardly count.
class Envelope {
public:
    Envelope(const std::vector<float>& mono, int32_t rate, int64_t from, int64_t to)
        : from_(std::max<int64_t>(from, 0)), half_(std::max(rate / 2000, 1)) {
        const auto size = static_cast<int64_t>(mono.size());
        to = std::min(to, size);
        sums_.push_back(0.0);
        for (int64_t i = from_ - half_; i < to + half_; ++i) {
            const double x = i >= 1 && i < size ? mono[static_cast<size_t>(i)] - mono[static_cast<size_t>(i - 1)] : 0.0;
            sums_.push_back(sums_.back() + x * x);
        }
    }
    double At(int64_t frame) const {
        const auto i = static_cast<size_t>(frame - from_);
        return std::sqrt((sums_[i + 2 * static_cast<size_t>(half_)] - sums_[i]) / (2.0 * static_cast<double>(half_)));
    }

private:
    int64_t from_;
    int64_t half_;
    std::vector<double> sums_;  // running sums of squares from half_ before from_
};

// The steepest rise of the bright energy lies where a hit's sound is already
// rising fast, a few milliseconds late for a slow attack. The hit begins where its level, walking back from its
// peak, falls to a tenth of the way down to the loudest the loop was in the
// 10 ms before: a ringing low note under a hit rises and falls within that time.
int32_t AttackStart(const std::vector<float>& mono, int32_t rate, int32_t frame, int32_t earliest) {
    const int64_t from = std::max<int64_t>(earliest, frame - rate / 125);  // 8 ms at most
    const int64_t to = std::min<int64_t>(frame + rate / 100, static_cast<int64_t>(mono.size()));
    if (to <= frame || frame <= from) return frame;
    const int64_t before = std::max<int64_t>(from - rate / 100, 0);
    const Envelope envelope(mono, rate, before, to);
    double background = 0.0;
    for (int64_t f = before; f < from; ++f) background = std::max(background, envelope.At(f));
    int64_t peakAt = frame;
    for (int64_t f = frame; f < to; ++f) {
        if (envelope.At(f) > envelope.At(peakAt)) peakAt = f;
    }
    if (envelope.At(peakAt) <= 1.2 * background) return frame;  // too little above the background to tell
    const double level = background + 0.1 * (envelope.At(peakAt) - background);
    int64_t start = peakAt;
    while (start > from && envelope.At(start - 1) > level) --start;
    return static_cast<int32_t>(std::min<int64_t>(start, frame));  // only ever earlier than the rise
}

constexpr double kLowCorner = 250.0;  // Hz

// The loop below about 250 Hz, where kicks and snares have their bodies and
// hats have next to nothing.
std::vector<float> Lows(const std::vector<float>& mono, int32_t rate) {
    const auto pole = static_cast<float>(std::exp(-2.0 * std::numbers::pi * kLowCorner / rate));
    std::vector<float> lows(mono.size());
    float a = 0.0f;
    float b = 0.0f;
    for (size_t i = 0; i < mono.size(); ++i) {
        a = mono[i] + pole * (a - mono[i]);
        b = a + pole * (b - a);
        lows[i] = b;
    }
    return lows;
}

// Whether `frame` lies nearer than `gap` to one of the rising `frames`.
bool Near(const std::vector<int32_t>& frames, int32_t frame, int32_t gap) {
    const auto next = std::lower_bound(frames.begin(), frames.end(), frame);
    return (next != frames.end() && *next - frame < gap) || (next != frames.begin() && frame - *std::prev(next) < gap);
}

struct Onset {
    int32_t frame;
    bool low;  // seen in the lows only
};

// The hits' rises in the bright band, and those in the lows that lie no nearer
// to one of them than the minimum gap: a kick under a ringing open hat hardly
// adds to the highs; and the soft hats the highs' spectrum shows. In rising order.
std::vector<Onset> Onsets(const std::vector<float>& mono, const std::vector<float>& lows, int32_t rate,
                          const DetectionSettings& settings) {
    const int32_t block = std::max(rate / 1000, 1);
    const std::vector<int32_t> bright = OnsetFrames(BrightEnergy(mono, block), block, kBright, settings);
    const auto gap = static_cast<int32_t>(settings.minimumGapMs * rate / 1000.0);
    std::vector<Onset> onsets;
    for (const int32_t frame : bright) onsets.push_back({frame, false});
    int32_t lastLow = INT32_MIN / 2;
    for (const int32_t frame : OnsetFrames(BlockEnergy(lows, block), block, kLow, settings)) {
        if (Near(bright, frame, gap) || frame - lastLow < gap) continue;
        onsets.push_back({frame, true});
        lastLow = frame;
    }
    // Soft hats over a louder one's tail, which add too little energy to rise
    // above it but brighten its highs again.
    std::vector<int32_t> taken;
    for (const Onset& o : onsets) taken.push_back(o.frame);
    std::sort(taken.begin(), taken.end());
    for (const int32_t frame : HighFluxOnsets(mono, rate, gap)) {
        if (!Near(taken, frame, gap)) onsets.push_back({frame, false});
    }
    std::sort(onsets.begin(), onsets.end(), [](const Onset& a, const Onset& b) { return a.frame < b.frame; });
    return onsets;
}

}  // namespace

std::vector<Hit> DetectHits(const std::vector<float>& mono, int32_t rate, const DetectionSettings& settings) {
    const int64_t window = rate / 100;  // 10 ms on either side of a hit
    const auto halfGap = static_cast<int32_t>(settings.minimumGapMs * rate / 2000.0);
    const int64_t bodyWindow = rate / 50;  // 20 ms: a cycle of a kick's lowest notes
    const std::vector<float> lows = Lows(mono, rate);
    // The two poles of the lows delay them by about 1.3 ms.
    const auto lowsDelay = static_cast<int32_t>(std::lround(2.0 * rate / (2.0 * std::numbers::pi * kLowCorner)));
    std::vector<Hit> hits;
    for (const Onset& onset : Onsets(mono, lows, rate, settings)) {
        const int32_t earliest = hits.empty() ? 0 : hits.back().frame + halfGap;
        const int32_t attack = onset.low ? AttackStart(lows, rate, onset.frame, earliest) - lowsDelay
                                         : AttackStart(mono, rate, onset.frame, earliest);
        const int32_t frame = std::max(attack, earliest);
        const float rise = Rms(mono, frame, frame + window) - Rms(mono, frame - window, frame);
        const float body = Rms(lows, frame, frame + bodyWindow) - Rms(lows, frame - bodyWindow, frame);
        hits.push_back({frame, std::max(rise, 0.0f), std::max(body, 0.0f)});
    }
    return hits;
}

}  // namespace zslice
