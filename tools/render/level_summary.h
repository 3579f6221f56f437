// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told about a finished render: its length, the peak and RMS
// level of each channel and how many samples lie beyond full scale.
#pragma once

#include <cstdint>
#include <ostream>

namespace zrender {

class LevelSummary {
public:
    void Add(const float* left, const float* right, int32_t frames);
    void Print(std::ostream& out, double sampleRate) const;

    int64_t frames() const { return frames_; }
    double Peak(int channel) const { return channels_[channel].peak; }
    double Rms(int channel) const;
    int64_t clipped() const { return clipped_; }

private:
    struct Channel {
        double peak = 0.0;
        double squares = 0.0;
    };
    static int AddSample(double& peak, double& squares, float sample);

    Channel channels_[2];
    int64_t frames_ = 0;
    int64_t clipped_ = 0;
};

}  // namespace zrender
