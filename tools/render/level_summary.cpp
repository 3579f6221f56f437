// SPDX-License-Identifier: GPL-3.0-or-later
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

// Both channels in one pass: their sums of squares are two chains that run
// side by side, each still added in frame order.
void LevelSummary::Add(const float* left, const float* right, int32_t frames) {
    double peakLeft = channels_[0].peak, squaresLeft = channels_[0].squares;
    double peakRight = channels_[1].peak, squaresRight = channels_[1].squares;
    int64_t clipped = clipped_;
    for (int32_t i = 0; i < frames; ++i) {
        clipped += AddSample(peakLeft, squaresLeft, left[i]);
        clipped += AddSample(peakRight, squaresRight, right[i]);
    }
    channels_[0] = {peakLeft, squaresLeft};
    channels_[1] = {peakRight, squaresRight};
    clipped_ = clipped;
    frames_ += frames;
}

// Returns 1 for a sample beyond full scale. One that is not a number counts
// as clipped too: it plays as noise or not at all.
int LevelSummary::AddSample(double& peak, double& squares, float sample) {
    const double s = sample;
    const double magnitude = std::fabs(s);
    const int clipped = magnitude <= 1.0 ? 0 : 1;
    if (clipped && !std::isfinite(s)) return clipped;
    peak = magnitude > peak ? magnitude : peak;
    squares += s * s;
    return clipped;
}

double LevelSummary::Rms(int channel) const {
    return frames_ ? std::sqrt(channels_[channel].squares / static_cast<double>(frames_)) : 0.0;
}

void LevelSummary::Print(std::ostream& out, double sampleRate) const {
    char length[64];
    std::snprintf(length, sizeof length, "%.3f s (%lld frames at %.0f Hz)", static_cast<double>(frames_) / sampleRate,
                  static_cast<long long>(frames_), sampleRate);
    out << "  duration: " << length << "\n";
    const char* names[] = {"left ", "right"};
    for (int c = 0; c < 2; ++c) {
        out << "  " << names[c] << "    peak " << Level(Peak(c)) << ", RMS " << Level(Rms(c)) << "\n";
    }
    out << "  clipped:  " << clipped_ << " samples beyond full scale\n";
}

}  // namespace zrender
