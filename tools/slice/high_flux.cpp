// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/high_flux.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace zslice {

namespace {

using Complex = std::complex<double>;

constexpr double kCorner = 6000.0;  // Hz: above a kick's click and a snare's body
constexpr size_t kBands = 8;        // bins summed into bands, so that a ringing cymbal's noise averages out
constexpr double kGain = 100.0;     // levels far below 1/100 of full scale count as silence
constexpr size_t kLagHops = 3;      // compared with the spectrum this many milliseconds before
// A rattle that dips and comes back only regains the level it had this many
// milliseconds before; a new hit over a tail is not far below it even where
// the tail was louder.
constexpr size_t kLookBackHops = 13;
constexpr double kLeastOverRecent = -1.0;  // summed over the bands, in nepers
constexpr ptrdiff_t kMedianReach = 60;     // hops on either side of the local median
constexpr ptrdiff_t kPeakReach = 10;       // hops on either side a rise must be the largest of
constexpr double kOverMedian = 3.0;        // a hit's rise against the ringing's own
constexpr double kFloor = 0.25;            // of the loop's largest rise
constexpr double kBusy = 0.06;             // of the largest rise: the median of a loop that is ringing at all
// Of a hit's rise, how much must be a net gain: a sound whose partials only
// move between bands is no new hit.
constexpr double kNetShare = 0.85;

// In place, size a power of two.
void Fft(std::vector<Complex>& x) {
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const Complex step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            Complex w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const Complex u = x[i + k];
                const Complex v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// About 5 ms of the loop, so that a hit's attack is short against it.
size_t FrameSize(int32_t rate) {
    size_t n = 64;
    while (static_cast<double>(n) < rate * 0.005) n <<= 1;
    return n;
}

// The log levels of the bands above the corner, one row per hop.
std::vector<std::vector<double>> HighSpectra(const std::vector<float>& mono, int32_t rate, size_t size, size_t hop) {
    const auto first = static_cast<size_t>(kCorner * static_cast<double>(size) / rate);
    const size_t bins = size / 2 + 1 - std::min(first, size / 2);
    std::vector<double> window(size);
    for (size_t i = 0; i < size; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size));
    std::vector<std::vector<double>> spectra;
    std::vector<Complex> frame(size);
    for (size_t start = 0; start + size <= mono.size(); start += hop) {
        for (size_t i = 0; i < size; ++i) frame[i] = window[i] * mono[start + i];
        Fft(frame);
        std::vector<double>& row = spectra.emplace_back();
        for (size_t b = 0; b < kBands; ++b) {
            const size_t from = first + b * bins / kBands;
            const size_t to = first + (b + 1) * bins / kBands;
            double sum = 0.0;
            for (size_t k = from; k < to; ++k) sum += std::norm(frame[k]);
            row.push_back(std::log1p(kGain * std::sqrt(sum / static_cast<double>(std::max<size_t>(to - from, 1)))));
        }
    }
    return spectra;
}

struct Rises {
    std::vector<double> gained;      // the bands' rises, falls left out
    std::vector<double> net;         // rises less falls
    std::vector<double> overRecent;  // over each band's loudest of the look-back
};

// Each hop's change of its bands' levels since a few hops before, and against
// the loudest each band was in the look-back.
Rises BandRises(const std::vector<std::vector<double>>& spectra) {
    const std::vector<double> zeros(spectra.size(), 0.0);
    Rises rises{zeros, zeros, zeros};
    for (size_t t = kLookBackHops; t < spectra.size(); ++t) {
        for (size_t b = 0; b < kBands; ++b) {
            const double change = spectra[t][b] - spectra[t - kLagHops][b];
            rises.gained[t] += std::max(change, 0.0);
            rises.net[t] += change;
            double was = 0.0;
            for (size_t lag = kLagHops; lag <= kLookBackHops; ++lag) was = std::max(was, spectra[t - lag][b]);
            rises.overRecent[t] += spectra[t][b] - was;
        }
    }
    return rises;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

std::vector<int32_t> HighFluxOnsets(const std::vector<float>& mono, int32_t rate, int32_t gapFrames) {
    const size_t size = FrameSize(rate);
    const auto hop = static_cast<size_t>(std::max(rate / 1000, 1));
    const std::vector<std::vector<double>> spectra = HighSpectra(mono, rate, size, hop);
    if (spectra.empty()) return {};
    const Rises rises = BandRises(spectra);
    const std::vector<double>& flux = rises.gained;
    const double loudest = *std::max_element(flux.begin(), flux.end());
    const auto count = static_cast<ptrdiff_t>(flux.size());
    std::vector<int32_t> onsets;
    for (ptrdiff_t t = 0; t < count; ++t) {
        const double f = flux[static_cast<size_t>(t)];
        const auto at = static_cast<size_t>(t);
        if (f <= 0.0 || f < kFloor * loudest || rises.net[at] < kNetShare * f) continue;
        if (rises.overRecent[at] < kLeastOverRecent) continue;
        const ptrdiff_t a = std::max<ptrdiff_t>(t - kPeakReach, 0);
        const ptrdiff_t b = std::min<ptrdiff_t>(t + kPeakReach + 1, count);
        if (*std::max_element(flux.begin() + a, flux.begin() + b) > f) continue;
        const double median =
            Median(std::vector<double>(flux.begin() + std::max<ptrdiff_t>(t - kMedianReach, 0),
                                       flux.begin() + std::min<ptrdiff_t>(t + kMedianReach + 1, count)));
        // Only over a ringing sound: in a clean loop a sample's own echo would
        // stand far above the quiet around it.
        if (f < kOverMedian * median || median < kBusy * loudest) continue;
        // The window's middle: where the attack has come in enough to show.
        const auto frame = static_cast<int32_t>(static_cast<size_t>(t) * hop + size / 2);
        if (!onsets.empty() && frame - onsets.back() < gapFrames) continue;
        onsets.push_back(frame);
    }
    return onsets;
}

}  // namespace zslice
