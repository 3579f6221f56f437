#include "tools/slice/hit_detection.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zslice {

namespace {

// Small hops place a hit to within a few milliseconds; the window is aubio's usual four hops.
constexpr uint_t kHop = 128;
constexpr uint_t kWindow = 512;
constexpr smpl_t kSilenceDb = -60.0f;

struct OnsetDeleter {
    void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
};
struct VectorDeleter {
    void operator()(fvec_t* v) const { del_fvec(v); }
};

// aubio's peak-picking threshold: 0.55 (only clear hits) to 0.05 (the faintest);
// the middle sensitivity is aubio's own default, 0.3.
smpl_t Threshold(double sensitivity) {
    return static_cast<smpl_t>(0.55 - 0.5 * std::clamp(sensitivity, 0.0, 1.0));
}

std::vector<int32_t> OnsetFrames(const std::vector<float>& mono, int32_t rate, const DetectionSettings& settings) {
    const std::unique_ptr<aubio_onset_t, OnsetDeleter> onset(
        new_aubio_onset("hfc", kWindow, kHop, static_cast<uint_t>(rate)));
    const std::unique_ptr<fvec_t, VectorDeleter> block(new_fvec(kHop));
    const std::unique_ptr<fvec_t, VectorDeleter> found(new_fvec(1));
    aubio_onset_set_threshold(onset.get(), Threshold(settings.sensitivity));
    aubio_onset_set_minioi_ms(onset.get(), static_cast<smpl_t>(settings.minimumGapMs));
    aubio_onset_set_silence(onset.get(), kSilenceDb);
    std::vector<int32_t> frames;
    // Silence after the end lets the detector report the hits its delay still holds.
    const size_t end = mono.size() + kWindow;
    for (size_t start = 0; start < end; start += kHop) {
        for (uint_t i = 0; i < kHop; ++i) {
            const size_t f = start + i;
            block->data[i] = f < mono.size() ? mono[f] : 0.0f;
        }
        aubio_onset_do(onset.get(), block.get(), found.get());
        if (found->data[0] == 0.0f) continue;
        const auto frame = static_cast<int32_t>(aubio_onset_get_last(onset.get()));
        if (frame < static_cast<int32_t>(mono.size()) && (frames.empty() || frame > frames.back())) {
            frames.push_back(frame);
        }
    }
    return frames;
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

// aubio places a hit where its sound is already rising fast, a few milliseconds
// late for a slow attack. The hit begins where its level, walking back from its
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
    return static_cast<int32_t>(std::min<int64_t>(start, frame));  // only ever earlier than aubio says
}

}  // namespace

std::vector<Hit> DetectHits(const std::vector<float>& mono, int32_t rate, const DetectionSettings& settings) {
    const int64_t window = rate / 100;  // 10 ms on either side of a hit
    const auto halfGap = static_cast<int32_t>(settings.minimumGapMs * rate / 2000.0);
    std::vector<Hit> hits;
    for (const int32_t onset : OnsetFrames(mono, rate, settings)) {
        const int32_t earliest = hits.empty() ? 0 : hits.back().frame + halfGap;
        const int32_t frame = std::max(AttackStart(mono, rate, onset, earliest), earliest);
        const float rise = Rms(mono, frame, frame + window) - Rms(mono, frame - window, frame);
        hits.push_back({frame, std::max(rise, 0.0f)});
    }
    return hits;
}

}  // namespace zslice
