// SPDX-License-Identifier: GPL-3.0-or-later
// The bars and tempo the slicer gives a loop, from where its hits lie.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/slice/loop_tempo.h"

namespace zslice {
namespace {

// Tests the tempo arithmetic directly on made-up hit lists, without audio files or the built tool.
// One test builds hits on a known grid and expects FindTiming to recover the bars and tempo, or to
// follow the overrides. The other checks that the tempo from TempoForLength, put through the
// plug-in's length formula, gives back the exact number of frames.
constexpr int32_t kRate = 44100;

// Hits on every `every`th sixteenth of `bars` bars at `bpm`, after `lead` frames;
// `accented`: those on the beats louder and with bodies, as kicks and snares
// are, the others hats.
std::vector<Hit> Grid(int bars, double bpm, int every, double swing = 0.0, int32_t lead = 0, bool accented = false) {
    std::vector<Hit> hits;
    const double sixteenth = kRate * 15.0 / bpm;
    for (int j = 0; j < 16 * bars; j += every) {
        const double place = j + ((j / every) % 2 == 1 ? swing : 0.0);
        const bool hat = accented && j % 4 != 0;
        hits.push_back({lead + static_cast<int32_t>(place * sixteenth), hat ? 0.3f : 1.0f, hat ? 0.0f : 1.0f});
    }
    return hits;
}

// Eighths of `bars` bars at `bpm` as a drummer plays them: kicks on 1 and 3,
// snares on 2 and 4 no brighter than the hats but with a body, the hats in
// between without one; `late`: every hit so many frames after the grid.
std::vector<Hit> Backbeat(int bars, double bpm, int32_t late = 0) {
    std::vector<Hit> hits;
    const double sixteenth = kRate * 15.0 / bpm;
    for (int j = 0; j < 16 * bars; j += 2) {
        const bool kick = j % 8 == 0;
        const float body = kick ? 1.0f : j % 8 == 4 ? 0.25f : 0.0f;
        hits.push_back({late + static_cast<int32_t>(j * sixteenth), kick ? 1.0f : 0.4f, body});
    }
    return hits;
}

// A bar of four beats lasts 240 / bpm seconds, so one bar at 120 is 88200 frames. The fraction is
// dropped: two bars at 170 give 124517, and a tempo of about 170.0009.
int32_t Span(int bars, double bpm) { return static_cast<int32_t>(kRate * bars * 240.0 / bpm); }

TEST(LoopTiming, TheBarsWhoseSixteenthsMatchTheHitsAtAPlayableTempo) {
    struct Case {
        const char* what;
        std::vector<Hit> hits;
        int32_t span;
        TimingOverrides overrides;
        int bars;
        double tempo;
        int32_t frames = 0;  // the file's length; 0: the span from the first hit
    };
    const Case cases[] = {
        {"one bar of sixteenths at 120", Grid(1, 120, 1), Span(1, 120), {}, 1, 120},
        {"one bar of sixteenths at 150", Grid(1, 150, 1), Span(1, 150), {}, 1, 150},
        {"two bars of sixteenths at 90", Grid(2, 90, 1), Span(2, 90), {}, 2, 90},
        {"one bar of sixteenths at 180", Grid(1, 180, 1), Span(1, 180), {}, 1, 180},
        {"two bars of sixteenths at 170", Grid(2, 170, 1), Span(2, 170), {}, 2, 170},
        {"two bars of triplet-swung eighths at 90", Grid(2, 90, 2, 2.0 / 3), Span(2, 90), {}, 2, 90},
        {"two bars of triplet-swung eighths at 170, the beats louder",
         Grid(2, 170, 2, 2.0 / 3, 0, true),
         Span(2, 170),
         {},
         2,
         170},
        {"one bar of sixteenths at 70, the beats louder", Grid(1, 70, 1, 0.0, 0, true), Span(1, 70), {}, 1, 70},
        {"two bars of eighths at 174, the beats louder", Grid(2, 174, 2, 0.0, 0, true), Span(2, 174), {}, 2, 174},
        {"three bars of sixteenths at 120", Grid(3, 120, 1), Span(3, 120), {}, 3, 120},
        {"three bars of eighths at 120", Grid(3, 120, 2), Span(3, 120), {}, 3, 120},
        {"four bars of quarters at 100", Grid(4, 100, 4), Span(4, 100), {}, 4, 100},
        {"one bar of triplet-swung sixteenths at 120", Grid(1, 120, 1, 1.0 / 3), Span(1, 120), {}, 1, 120},
        {"one bar at 120 after a silence", Grid(1, 120, 1, 0.0, 20000), Span(1, 120), {}, 1, 120},
        {"--bars 2 on one bar at 120", Grid(1, 120, 1), Span(1, 120), {2, {}}, 2, 240},
        {"--tempo 100 on one bar at 120", Grid(1, 120, 1), Span(1, 120), {{}, 100.0}, 1, 100},
        {"--tempo 60 on one bar at 120", Grid(1, 120, 1), Span(1, 120), {{}, 60.0}, 1, 60},
        {"--bars 3 --tempo 97", Grid(1, 120, 1), Span(1, 120), {3, 97.0}, 3, 97},
        {"--tempo 115 on 4 s: the nearest bar count", Grid(2, 115, 1), 4 * kRate, {{}, 115.0}, 2, 115},
        {"--tempo 70 on 4 s: the nearest bar count", Grid(1, 70, 1), 4 * kRate, {{}, 70.0}, 1, 70},
        {"four bars of a backbeat at 128", Backbeat(4, 128), Span(4, 128), {}, 4, 128},
        {"a backbeat at 174, its hits 20 ms late", Backbeat(2, 174, 882), Span(2, 174), {}, 2, 174, Span(2, 174)},
        {"three bars of swung sixteenths at 75, beats loud", Grid(3, 75, 1, 1.0 / 3, 0, true), Span(3, 75), {}, 3, 75},
    };
    for (const Case& c : cases) {
        const int32_t frames = c.frames > 0 ? c.frames : c.hits.front().frame + c.span;
        const LoopTiming timing = FindTiming(c.hits, frames, kRate, c.overrides);
        EXPECT_EQ(timing.bars, c.bars) << c.what;
        EXPECT_NEAR(timing.tempo, c.tempo, 0.01) << c.what;
    }
}

TEST(LoopTiming, TheTempoMakesThePluginsLoopLengthThePartsSpanExactly) {
    for (const int32_t span : {88200, 88199, 100000, 117600, 235201, 321, 1000003}) {
        for (int bars = 1; bars <= 9; ++bars) {
            const float tempo = TempoForLength(span, bars, kRate);
            // The plug-in's loop length, with the record's 32-bit tempo.
            const double length = std::trunc(static_cast<double>(kRate) * (bars * 240) / static_cast<double>(tempo));
            EXPECT_EQ(length, span) << span << " frames in " << bars << " bars";
        }
    }
}

}  // namespace
}  // namespace zslice
