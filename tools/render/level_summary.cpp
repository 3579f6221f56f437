#include "tools/render/level_summary.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zrender {

namespace {

std::string Level(double value) {
    char text[48];
    if (value > 0.0) {
        std::snprintf(text, sizeof text, "%.4f (%.1f dBFS)", value, 20.0 * std::log10(value));
    } else {
        std::snprintf(text, sizeof text, "0 (silent)");
    }
    return text;
}

}  // namespace

void LevelSummary::Add(const float* left, const float* right, int32_t frames) {
    AddChannel(channels_[0], left, frames);
    AddChannel(channels_[1], right, frames);
    frames_ += frames;
}

void LevelSummary::AddChannel(Channel& channel, const float* samples, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
        const double s = samples[i];
        // A sample that is not a number counts as clipped: it plays as noise or not at all.
        if (!(std::fabs(s) <= 1.0)) ++clipped_;
        if (!std::isfinite(s)) continue;
        channel.peak = std::fmax(channel.peak, std::fabs(s));
        channel.squares += s * s;
    }
}

double LevelSummary::Rms(int channel) const {
    return frames_ ? std::sqrt(channels_[channel].squares / static_cast<double>(frames_)) : 0.0;
}

void LevelSummary::Print(std::ostream& out, double sampleRate) const {
    char length[64];
    std::snprintf(length, sizeof length, "%.3f s (%lld frames at %.0f Hz)",
                  static_cast<double>(frames_) / sampleRate, static_cast<long long>(frames_), sampleRate);
    out << "  duration: " << length << "\n";
    const char* names[] = {"left ", "right"};
    for (int c = 0; c < 2; ++c) {
        out << "  " << names[c] << "    peak " << Level(Peak(c)) << ", RMS " << Level(Rms(c)) << "\n";
    }
    out << "  clipped:  " << clipped_ << " samples beyond full scale\n";
}

}  // namespace zrender
