// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/slice/test_loops.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace zcheck {

namespace {

// Builds drum loops whose hit frames are known and writes them as WAV files. For each loop
// AssembleLoops picks a tempo, a format and a Style, Strokes lays out the pattern in seconds, Mix
// adds each recording with its onset on the stroke's time, and HitFrames turns the same strokes
// into the list of true hits. A random engine seeded for each loop is handed through these steps,
// so the order of draws is part of the result: an added or moved draw changes what follows it.
constexpr int kTempos[] = {70,  72,  75,  80,  85,  90,  95,  100, 105, 110, 115,
                           120, 124, 128, 132, 140, 150, 160, 170, 174, 180};

struct Stroke {
    Piece piece;
    double seconds;  // where the sound's own start falls
    float velocity;
    bool counts = true;  // false: the main stroke of a flam, whose hit starts at its grace note
};

struct Style {
    double swing = 0.0;  // of a sixteenth, on the offbeat sixteenths
    bool ghosts = false;
    bool flams = false;
    bool openHats = false;
    bool crash = false;
    bool fill = false;
    bool sixteenthHats = false;
    double lateStart = 0.0;  // seconds all hits lie late of the grid, the file still exactly its bars
    double lead = 0.0;       // seconds of silence before the bars
};

// Spreads the traits over the loop numbers with different moduli, so that they meet in changing
// combinations. Loop 7, for example, gets a swing of 0.2, flams, a crash and sixteenth hats.
Style StyleFor(int i, std::mt19937& random) {
    Style s;
    s.swing = i % 4 == 1 ? 1.0 / 3.0 : i % 4 == 3 ? 0.2 : 0.0;
    s.ghosts = i % 3 == 0;
    s.flams = i % 5 == 2;
    s.openHats = i % 2 == 0;
    s.crash = i % 3 == 1;
    s.fill = i % 4 == 2;
    s.sixteenthHats = i % 7 < 3;
    // A lead-in of 20 to 210 ms. The next line gives a late start of 3 to 27 ms; the two
    // remainders differ, so no loop has both.
    if (i % 6 == 4) s.lead = 0.02 + 0.01 * static_cast<double>(random() % 20);
    if (i % 6 == 5) s.lateStart = 0.003 + 0.001 * static_cast<double>(random() % 25);
    return s;
}

std::vector<Stroke> Strokes(const Style& style, const Kit& kit, int bars, int tempo, std::mt19937& random) {
    std::uniform_real_distribution<float> vary(0.8f, 1.0f);
    std::uniform_real_distribution<double> jitter(-0.002, 0.002);
    // In seconds: 0.125 at 120 BPM.
    const double sixteenth = 15.0 / tempo;
    std::vector<Stroke> strokes;
    // Turns a step into seconds, with up to 2 ms of jitter drawn anew at each call. Step 0 has
    // none, so the loop's first beat lies exactly at its planned place. With a swing of 1/3 at 120
    // BPM, step 1 falls at 1.333 * 0.125 = 0.167 s before jitter.
    const auto at = [&](int step) {
        const double place = step + (step % 2 == 1 ? style.swing : 0.0);
        return style.lead + style.lateStart + place * sixteenth + (step == 0 ? 0.0 : jitter(random));
    };
    const auto add = [&](Piece piece, int step, float velocity) {
        // Pieces the kit lacks are left out here, which is what lets AssembleLoops dereference
        // kit.Get for each stroke.
        if (kit.Get(piece) != nullptr) strokes.push_back({piece, at(step), velocity * vary(random)});
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int b = 16 * bar;
        const bool fillBar = style.fill && bar == bars - 1;
        for (int s = 0; s < 16; ++s) {
            // The fill takes the last four sixteenths of the last bar, and the `continue` keeps
            // the hats out of them.
            if (fillBar && s >= 12) {
                add(kit.Get(Piece::tom) != nullptr ? Piece::tom : Piece::snare, b + s, 0.8f);
                continue;
            }
            // An open hat replaces the closed one on its step; in a kit without open hats that
            // step has no hat.
            const bool open = style.openHats && (s == 6 || s == 14);
            if (open) {
                add(Piece::openHat, b + s, 0.6f);
            } else if (style.sixteenthHats || s % 2 == 0) {
                add(Piece::closedHat, b + s, s % 4 == 0 ? 0.7f : s % 2 == 0 ? 0.5f : 0.3f);
            }
        }
        add(Piece::kick, b, 1.0f);
        add(Piece::kick, b + 8, 0.95f);
        if (random() % 2 == 0) add(Piece::kick, b + 10, 0.8f);
        if (!fillBar) add(Piece::snare, b + 4, 0.9f);
        if (!fillBar) add(Piece::snare, b + 12, 0.9f);
        if (style.ghosts) {
            for (const int s : {3, 7, 9, 15}) {
                // Ghost notes avoid the steps of the fill, where a tom or snare already plays.
                if (random() % 2 == 0 && !(fillBar && s > 12)) add(Piece::snare, b + s, 0.18f);
            }
        }
        if (style.flams && !fillBar && kit.Get(Piece::snare) != nullptr) {
            // The stroke on 4 becomes a flam: a soft grace note 15 to 30 ms before it.
            Stroke& main = *std::find_if(strokes.rbegin(), strokes.rend(), [&](const Stroke& st) {
                return st.piece == Piece::snare && std::fabs(st.seconds - at(b + 4)) < 0.005;
            });
            // `main` points into `strokes`, so it must be used before push_back, which may move
            // the elements.
            main.counts = false;
            const double grace = 0.015 + 0.001 * static_cast<double>(random() % 16);
            strokes.push_back({Piece::snare, main.seconds - grace, 0.35f});
        }
        if (style.crash && bar == 0) add(Piece::crash, b, 0.9f);
    }
    return strokes;
}

// Interpolates linearly: position 2.25 between samples of 0.4 and 0.8 gives 0.5. The last sample
// has no right neighbour and reads as silence. The position must not be negative.
float SampleAt(const std::vector<float>& samples, double position) {
    const auto i = static_cast<size_t>(position);
    if (i + 1 >= samples.size()) return 0.0f;
    const auto fraction = static_cast<float>(position - static_cast<double>(i));
    return samples[i] + fraction * (samples[i + 1] - samples[i]);
}

void Mix(AssembledLoop& loop, const Sound& sound, double seconds, float velocity) {
    const double step = static_cast<double>(sound.rate) / loop.rate;  // through the sound per loop frame
    // The loop frame, usually fractional, where the recording's own first frame falls, set back so
    // that its onset lands on `seconds`. At equal rates, 0.5 s at 44100 Hz with an onset of 100
    // gives 22050 - 100 = 21950.
    const double onsetFrame = seconds * loop.rate - sound.onset / step;
    // Starting at 0 or the next whole frame keeps the position from going negative; whatever would
    // sound before the loop is cut. Tails are cut at the loop's end, so its length stays exact.
    for (auto f = static_cast<int64_t>(std::max(0.0, std::ceil(onsetFrame)));
         f < static_cast<int64_t>(loop.left.size()); ++f) {
        const double position = (static_cast<double>(f) - onsetFrame) * step;
        if (position >= static_cast<double>(sound.left.size())) break;
        loop.left[static_cast<size_t>(f)] += velocity * SampleAt(sound.left, position);
        loop.right[static_cast<size_t>(f)] += velocity * SampleAt(sound.right, position);
    }
}

// Strokes closer than 10 ms sound as one hit (a kick under a hat).
std::vector<int32_t> HitFrames(const std::vector<Stroke>& strokes, int32_t rate) {
    std::vector<int32_t> frames;
    for (const Stroke& s : strokes) {
        if (s.counts) frames.push_back(static_cast<int32_t>(std::lround(s.seconds * rate)));
    }
    std::sort(frames.begin(), frames.end());
    std::vector<int32_t> hits;
    for (const int32_t f : frames) {
        // Measured from the last hit kept, not the last stroke: at 44100 Hz, frames 1000, 1300 and
        // 1500 give 1000 and 1500, as 300 is within 441 and 500 is not.
        if (hits.empty() || f - hits.back() > rate / 100) hits.push_back(f);
    }
    return hits;
}

std::string Describe(const Kit& kit, const AssembledLoop& l, const Style& s) {
    std::string what = kit.name + " " + std::to_string(l.tempo) + " BPM " + std::to_string(l.bars) + " bar" +
                       (l.bars > 1 ? "s" : "") + " " + std::to_string(l.rate) + " Hz " +
                       (l.type == SampleType::pcm16   ? "16-bit"
                        : l.type == SampleType::pcm24 ? "24-bit"
                                                      : "float") +
                       (l.channels == 1 ? " mono" : " stereo");
    if (s.swing > 0) what += " swung";
    if (s.ghosts) what += " ghosts";
    if (s.flams) what += " flams";
    if (s.openHats) what += " open-hats";
    if (s.crash) what += " crash";
    if (s.fill) what += " fill";
    if (s.lead > 0) what += " lead-in " + std::to_string(std::lround(s.lead * 1000)) + " ms";
    if (s.lateStart > 0) what += " late " + std::to_string(std::lround(s.lateStart * 1000)) + " ms";
    return what;
}

}  // namespace

std::vector<AssembledLoop> AssembleLoops(const std::vector<Kit>& kits, int count) {
    std::vector<AssembledLoop> loops;
    for (int i = 0; i < count && !kits.empty(); ++i) {
        // Seeding by loop number makes a loop independent of the count asked for. The kit is
        // chosen from those installed, so a different set of kits gives different loops.
        std::mt19937 random(static_cast<unsigned>(1000 + i));
        const Kit& kit = kits[static_cast<size_t>(i) % kits.size()];
        AssembledLoop l;
        l.tempo = kTempos[random() % std::size(kTempos)];
        l.bars = 1 + static_cast<int>(random() % 4);
        l.rate = i % 2 == 0 ? 44100 : 48000;
        l.type = static_cast<SampleType>(i % 3);
        // Channels change every three loops and the sample type every loop, so six loops in a row
        // cover each pairing.
        l.channels = (i / 3) % 2 == 0 ? 2 : 1;
        const Style style = StyleFor(i, random);
        // A bar lasts 240 / tempo seconds: two bars at 120 BPM are 4 s, or 176400 frames at 44100
        // Hz. A late start is not added, since it shifts the hits but not the length.
        const auto frames = static_cast<size_t>((style.lead + l.bars * 240.0 / l.tempo) * l.rate);
        l.left.assign(frames, 0.0f);
        l.right.assign(frames, 0.0f);
        l.lead = static_cast<int32_t>(std::lround(style.lead * l.rate));
        const std::vector<Stroke> strokes = Strokes(style, kit, l.bars, l.tempo, random);
        for (const Stroke& s : strokes) Mix(l, *kit.Get(s.piece), s.seconds, s.velocity);
        float peak = 0.0f;
        for (size_t f = 0; f < frames; ++f) peak = std::max({peak, std::fabs(l.left[f]), std::fabs(l.right[f])});
        // Only ever turns the loop down, to keep summed strokes from clipping in the integer
        // formats: a peak of 1.8 gives a gain of 0.5.
        const float gain = peak > 0.9f ? 0.9f / peak : 1.0f;
        for (size_t f = 0; f < frames; ++f) {
            l.left[f] *= gain;
            // In mono the right side copies the left, already scaled on the line above, because
            // WriteLoop writes the left alone and the samples in memory must match the file.
            l.right[f] = l.channels == 1 ? l.left[f] : l.right[f] * gain;
        }
        // Stroke times include the lead-in, so these frames count from the start of the file.
        l.hits = HitFrames(strokes, l.rate);
        l.what = Describe(kit, l, style);
        loops.push_back(std::move(l));
    }
    return loops;
}

void WriteLoop(const std::string& path, const AssembledLoop& loop) {
    SF_INFO info{};
    info.samplerate = loop.rate;
    info.channels = loop.channels;
    info.format = SF_FORMAT_WAV | (loop.type == SampleType::pcm16   ? SF_FORMAT_PCM_16
                                   : loop.type == SampleType::pcm24 ? SF_FORMAT_PCM_24
                                                                    : SF_FORMAT_FLOAT);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    std::vector<float> frames;
    for (size_t f = 0; f < loop.left.size(); ++f) {
        // libsndfile expects interleaved frames: left, right, left, right, or just left for mono.
        frames.push_back(loop.left[f]);
        if (loop.channels == 2) frames.push_back(loop.right[f]);
    }
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(loop.left.size()));
    sf_close(file);
}

}  // namespace zcheck
