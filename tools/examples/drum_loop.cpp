// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/examples/drum_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace examples {

namespace {

// Synthesizes one bar of drums in stereo from sine waves and filtered noise. Each hit of the
// pattern gets a fresh voice, whose frames are added into two buffers of doubles as long as the
// loop. Once all hits are summed, the loudest sample of either channel sets one gain for both,
// which keeps their balance, and the result is converted to float. The hits share one noise
// generator, so their order in the table affects the sound.
constexpr double kSixteenth = kLoopFrames / 16.0;
constexpr double kPeak = 0.89;  // about -1 dBFS

enum class Drum { Kick, Snare, ClosedHat, OpenHat };

struct Hit {
    int sixteenth;
    Drum drum;
    double velocity;
};

// Kick on 1, the "and" of 1 softly, 3 and the "and" of 3; snare on 2 and 4 with
// ghost notes before 3 and before the next 1; hats on every sixteenth, open on
// the "and" of 4.
const Hit kPattern[] = {
    {0, Drum::Kick, 1.0},        {3, Drum::Kick, 0.55},      {8, Drum::Kick, 1.0},        {10, Drum::Kick, 0.8},
    {4, Drum::Snare, 1.0},       {12, Drum::Snare, 1.0},     {7, Drum::Snare, 0.28},      {15, Drum::Snare, 0.32},
    {14, Drum::OpenHat, 0.7},    {0, Drum::ClosedHat, 0.9},  {1, Drum::ClosedHat, 0.55},  {2, Drum::ClosedHat, 0.7},
    {3, Drum::ClosedHat, 0.55},  {4, Drum::ClosedHat, 0.9},  {5, Drum::ClosedHat, 0.55},  {6, Drum::ClosedHat, 0.7},
    {7, Drum::ClosedHat, 0.55},  {8, Drum::ClosedHat, 0.9},  {9, Drum::ClosedHat, 0.55},  {10, Drum::ClosedHat, 0.7},
    {11, Drum::ClosedHat, 0.55}, {12, Drum::ClosedHat, 0.9}, {13, Drum::ClosedHat, 0.55}, {15, Drum::ClosedHat, 0.55},
};

// A fixed noise sequence, so that the generator writes the same file every time.
class Noise {
public:
    // A xorshift step: it relies on uint32_t dropping the bits shifted out, and on a nonzero
    // start, since zero would stay zero. The state then lies from 1 to 4294967295, so the result
    // is strictly between -1 and 1.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

// `sound` keeps state between calls, so it must be called once per frame, in order from t = 0. It
// also refers to the caller's noise, which must outlive the voice.
struct Voice {
    int frames;
    double left;
    double right;
    std::function<double(double t)> sound;  // t in seconds from the hit
};

Voice Kick(Noise& noise) {
    double phase = 0.0;
    return {22050, 1.0, 1.0, [&noise, phase](double t) mutable {
                const double frequency = 48.0 + 120.0 * std::exp(-t / 0.035);
                // The pitch falls from 168 Hz at t = 0 towards 48 Hz. Summing the phase frame by
                // frame keeps the sine continuous while the frequency changes.
                phase += 2.0 * std::numbers::pi * frequency / kLoopRate;
                const double click = 0.3 * noise.Next() * std::exp(-t / 0.002);
                return std::sin(phase) * std::exp(-t / 0.2) + click;
            }};
}

Voice Snare(Noise& noise) {
    double previous = 0.0;
    return {17640, 1.0, 0.92, [&noise, previous](double t) mutable {
                const double white = noise.Next();
                const double bright = white - 0.6 * previous;  // tilts the noise upwards
                previous = white;
                const double body = 0.5 * std::sin(2.0 * std::numbers::pi * 190.0 * t) * std::exp(-t / 0.06) +
                                    0.25 * std::sin(2.0 * std::numbers::pi * 340.0 * t) * std::exp(-t / 0.04);
                return body + 0.6 * bright * std::exp(-t / 0.07);
            }};
}

Voice Hat(Noise& noise, double decay, int frames) {
    double previous = 0.0;
    double older = 0.0;
    return {frames, 0.75, 1.0, [&noise, previous, older, decay](double t) mutable {
                const double white = noise.Next();
                const double hiss = white - 2.0 * previous + older;  // second difference: only the highs
                older = previous;
                previous = white;
                return 0.25 * hiss * std::exp(-t / decay);
            }};
}

Voice VoiceFor(Drum drum, Noise& noise) {
    switch (drum) {
        case Drum::Kick: return Kick(noise);
        case Drum::Snare: return Snare(noise);
        case Drum::ClosedHat: return Hat(noise, 0.018, 4410);
        case Drum::OpenHat: break;
    }
    return Hat(noise, 0.16, 26460);
}

// Sound that rings past the bar's end is wrapped to its start, so the loop repeats seamlessly.
void Mix(std::vector<double>& left, std::vector<double>& right, const Hit& hit, Noise& noise) {
    Voice voice = VoiceFor(hit.drum, noise);
    // A sixteenth is 5512.5 frames, so odd positions are cut to a whole frame: sixteenth 3 starts
    // at 16537, not 16537.5.
    const auto start = static_cast<int>(hit.sixteenth * kSixteenth);
    for (int i = 0; i < voice.frames; ++i) {
        const double s = hit.velocity * voice.sound(static_cast<double>(i) / kLoopRate);
        // The open hat on sixteenth 14 starts at frame 77175 and lasts 26460, so its final 15435
        // frames land at the start of the bar.
        const auto at = static_cast<size_t>((start + i) % kLoopFrames);
        left[at] += s * voice.left;
        right[at] += s * voice.right;
    }
}

std::vector<float> Scaled(const std::vector<double>& samples, double gain) {
    std::vector<float> out;
    for (const double s : samples) out.push_back(static_cast<float>(s * gain));
    return out;
}

}  // namespace

StereoLoop SynthesizeDrumLoop() {
    std::vector<double> left(kLoopFrames, 0.0);
    std::vector<double> right(kLoopFrames, 0.0);
    Noise noise;
    for (const Hit& hit : kPattern) Mix(left, right, hit, noise);
    double peak = 0.0;
    for (size_t i = 0; i < left.size(); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    // A peak of 1.78 would give a gain of 0.5. The peak is a divisor, so the pattern must make
    // some sound.
    return {Scaled(left, kPeak / peak), Scaled(right, kPeak / peak)};
}

}  // namespace examples
