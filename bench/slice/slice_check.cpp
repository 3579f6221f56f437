// SPDX-License-Identifier: GPL-3.0-or-later
// How well zendrik-slice slices real drum recordings: loops assembled from
// hydrogen-drumkits' one-shots with every hit's frame known, and lmms-common's
// loops, against the goals for hits, markers, tempo and what key 36 plays.
//   build/bench/slice_check [loops [--list]]
//   build/bench/slice_check LOOP.wav...   what key 36 plays of these loops
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/slice/drum_kits.h"
#include "bench/slice/playback.h"
#include "bench/slice/slice_scores.h"
#include "bench/slice/test_loops.h"
#include "tools/slice/slice_error.h"
#include "tools/slice/slice_loop.h"

namespace zcheck {

namespace {

// Measures the slicer on two sets of loops and prints the results as a table. An assembled loop
// goes through CheckAssembled: it is written to a scratch file, sliced at default settings, sliced
// again with its true bar count, and sliced a third time into a preset whose rendering is compared
// with the input. Loops without known hits go through CheckLmms, which keeps only that last
// comparison. Both add to a Totals, one for each set, and PrintTable reads them after the last
// loop. The loops share the same scratch paths, so they must run one after another.
struct Totals {
    HitScore hits;
    int loops = 0;
    int tempoRight = 0;
    int tempoRightWithBars = 0;
    std::vector<double> correlations;
};

// Accepts a tempo that agrees to about two decimals: 120.004 passes for 120, 120.01 does not.
bool SameTempo(double found, int truth) { return std::fabs(found - truth) < 0.005; }

std::vector<float> MonoFrom(const std::vector<float>& left, const std::vector<float>& right, int32_t from,
                            int32_t frames) {
    std::vector<float> mono;
    // Stops at the end of the recording, so the result can be shorter than `frames`.
    for (int32_t f = from; f < from + frames && f < static_cast<int32_t>(left.size()); ++f) {
        mono.push_back(0.5f * (left[static_cast<size_t>(f)] + right[static_cast<size_t>(f)]));
    }
    return mono;
}

// Slices the loop at `path` with a preset and measures what key 36 plays of it.
double Key36Correlation(const std::string& path, const std::string& renderer, const std::string& scratch,
                        const zslice::SlicedLoop& sliced, const std::vector<float>& left,
                        const std::vector<float>& right) {
    zslice::Options options;
    options.force = true;
    // Slices the file again, this time naming a preset to write. The renderer gets the bars and
    // tempo of this slicing, not those of `sliced`.
    zslice::SlicedLoop withPreset = zslice::SliceLoop(path, options, {scratch + "/loop.preset", "", "", ""});
    zslice::RunFiles run;
    withPreset.plan.WriteAll(run);
    // The comparison starts at the first marker, so a lead-in is left out: 88200 frames with the
    // first marker at 4410 leave a span of 83790. It needs at least one marker.
    const int32_t span = sliced.frames - sliced.markers.front();
    const std::vector<float> played = PlayKey36(renderer, scratch + "/loop.preset", withPreset.timing.bars,
                                                withPreset.timing.tempo, sliced.rate, span, scratch);
    std::filesystem::remove(path + ".zdk");
    return Correlation(MonoFrom(left, right, sliced.markers.front(), span), played);
}

void CheckAssembled(const AssembledLoop& loop, const std::string& renderer, const std::string& scratch, bool list,
                    Totals& totals) {
    const std::string path = scratch + "/loop.wav";
    WriteLoop(path, loop);
    zslice::Options options;
    const zslice::SlicedLoop sliced = zslice::SliceLoop(path, options, {});
    std::vector<int32_t> detected;
    // ScoreHits compares plain frame numbers, counted from the start of the file like loop.hits.
    for (const zslice::Hit& h : sliced.hits) detected.push_back(h.frame);
    const HitScore score = ScoreHits(loop.hits, detected, sliced.markers, loop.rate);
    totals.hits.Add(score);
    const bool tempoRight = SameTempo(sliced.timing.tempo, loop.tempo);
    // Only the bar count is given away here; the tempo must still come from the slicer. The hits
    // and markers scored above are those of the slicing without it.
    options.timing.bars = loop.bars;
    const zslice::SlicedLoop withBars = zslice::SliceLoop(path, options, {});
    const bool tempoRightWithBars = SameTempo(withBars.timing.tempo, loop.tempo);
    const double correlation = Key36Correlation(path, renderer, scratch, sliced, loop.left, loop.right);
    // These totals change only after the last slicing has succeeded, so a SliceError thrown on the
    // way leaves them as they were.
    ++totals.loops;
    totals.tempoRight += tempoRight;
    totals.tempoRightWithBars += tempoRightWithBars;
    totals.correlations.push_back(correlation);
    if (list) {
        std::printf("%-80s found %2d/%2d false %d on-time %2d/%2d [%+.1f, %+.1f] ms  %.3f%s %.3f%s  key36 %.3f\n",
                    loop.what.c_str(), score.found, score.hits, score.falseHits, score.onTime, score.markers,
                    score.earliestMs, score.latestMs, sliced.timing.tempo, tempoRight ? "" : "!", withBars.timing.tempo,
                    tempoRightWithBars ? "" : "!", correlation);
        if (!score.missed.empty()) {
            std::printf("    missed, in sixteenths:");
            // A sixteenth in frames: 44100 Hz at 120 BPM gives 5512.5. A miss 22050 frames after
            // the lead-in then prints as 4.00, the second beat.
            const double sixteenth = loop.rate * 15.0 / loop.tempo;
            for (const int32_t m : score.missed) std::printf(" %.2f", (m - loop.lead) / sixteenth);
            std::printf("\n");
        }
    }
}

// Loops without a list of their hits (lmms-common's, or any given): only what
// key 36 plays is measured.
void CheckLmms(const std::string& ogg, const std::string& renderer, const std::string& scratch, bool list,
               Totals& totals) {
    AssembledLoop loop;
    const Sound sound = ReadSound(ogg);
    loop.left = sound.left;
    loop.right = sound.right;
    loop.rate = sound.rate;
    const std::string path = scratch + "/loop.wav";
    WriteLoop(path, loop);
    // Reading and writing stand before the try, so a file that cannot be read ends in an exception
    // and not in a score.
    try {
        const zslice::SlicedLoop sliced = zslice::SliceLoop(path, zslice::Options{}, {});
        const double correlation = Key36Correlation(path, renderer, scratch, sliced, loop.left, loop.right);
        totals.correlations.push_back(correlation);
        if (list) {
            // The last marker is the end of the wave, hence one part fewer than markers.
            std::printf("%-40s %2zu parts, %d bars at %.3f BPM  key36 %.3f\n",
                        std::filesystem::path(ogg).filename().c_str(), sliced.markers.size() - 1, sliced.timing.bars,
                        sliced.timing.tempo, correlation);
        }
    } catch (const zslice::SliceError& error) {
        std::printf("%s: %s\n", ogg.c_str(), error.what());
        // A loop the slicer refuses still enters the list as 0, so it weighs on the share and the
        // median in the table.
        totals.correlations.push_back(0.0);
    }
}

// An empty set gives 0 instead of dividing by zero, for example when no loop was assembled.
double Percent(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

void PrintTable(const Totals& kits, const Totals& lmms) {
    const HitScore& h = kits.hits;
    std::vector<double> all = kits.correlations;
    // The playback goal covers both sets together; the other rows use the assembled loops alone,
    // since only these have known hits and tempo.
    all.insert(all.end(), lmms.correlations.begin(), lmms.correlations.end());
    std::sort(all.begin(), all.end());
    const auto close = std::count_if(all.begin(), all.end(), [](double c) { return c >= 0.99; });
    std::printf("\n| goal | measured |\n|---|---|\n");
    std::printf("| hits found at default settings >= 98 %% | %.1f %% (%d of %d) |\n", Percent(h.found, h.hits), h.found,
                h.hits);
    std::printf("| false parts <= 2 %% | %.1f %% (%d of %d) |\n", Percent(h.falseHits, h.detected), h.falseHits,
                h.detected);
    // The earliest and latest offsets both start at 0 in HitScore, so the printed range includes 0
    // even if all markers lie on one side.
    std::printf(
        "| every marker within 3 ms before to 1 ms after its hit's start | %d of %d; %d late, from %+.1f to %+.1f ms "
        "|\n",
        h.onTime, h.markers, h.late, h.earliestMs, h.latestMs);
    std::printf("| tempo right without --bars >= 95 %% | %.0f %% (%d of %d) |\n", Percent(kits.tempoRight, kits.loops),
                kits.tempoRight, kits.loops);
    std::printf("| tempo right with --bars: all | %.0f %% (%d of %d) |\n", Percent(kits.tempoRightWithBars, kits.loops),
                kits.tempoRightWithBars, kits.loops);
    // The median needs the sort above. For an even count it is the upper of the two middle values:
    // of four, the third.
    std::printf(
        "| key 36 of the written preset plays the loop back | correlation >= 0.99 on %td of %zu (median %.3f) |\n",
        close, all.size(), all.empty() ? 0.0 : all[all.size() / 2]);
}

}  // namespace

}  // namespace zcheck

int main(int argc, char** argv) {
    using namespace zcheck;
    // Goes up two levels from the program, so build/bench/slice_check finds the renderer at
    // build/zendrik-render.
    const std::filesystem::path build = std::filesystem::absolute(argv[0]).parent_path().parent_path();
    const std::string renderer = (build / "zendrik-render").string();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "zendrik-slice-check";
    std::filesystem::create_directories(scratch);
    // The first argument alone decides the mode. Once it ends in .wav, all arguments are taken as
    // loops, their lines are printed, and no table follows.
    if (argc > 1 && std::filesystem::path(argv[1]).extension() == ".wav") {
        Totals given;
        for (int i = 1; i < argc; ++i) CheckLmms(argv[i], renderer, scratch.string(), true, given);
        std::filesystem::remove_all(scratch);
        return 0;
    }
    // With all six kits installed, the default of 42 gives each kit seven loops. Text that is not
    // a number becomes 0, which leaves just the lmms-common loops.
    const int count = argc > 1 ? std::atoi(argv[1]) : 42;
    // The flag is looked for in second place, so a count has to come before it.
    const bool list = argc > 2 && std::string(argv[2]) == "--list";
    const std::vector<Kit> kits = LoadKits();
    if (kits.empty()) {
        std::printf("hydrogen-drumkits is not installed (apt-get install hydrogen-drumkits lmms-common)\n");
        return 1;
    }
    Totals assembled;
    Totals lmms;
    for (const AssembledLoop& loop : AssembleLoops(kits, count)) {
        // One loop the slicer refuses is reported and the run goes on with the next.
        try {
            CheckAssembled(loop, renderer, scratch.string(), list, assembled);
        } catch (const zslice::SliceError& error) {
            std::printf("%s: %s\n", loop.what.c_str(), error.what());
        }
    }
    for (const std::string& ogg : LmmsLoops()) CheckLmms(ogg, renderer, scratch.string(), list, lmms);
    PrintTable(assembled, lmms);
    std::filesystem::remove_all(scratch);
    return 0;
}
