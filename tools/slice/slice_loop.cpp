// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/slice_loop.h"

#include <filesystem>

#include "tools/slice/loop_file.h"
#include "tools/slice/loop_picture.h"
#include "tools/slice/midi_writer.h"
#include "tools/slice/part_markers.h"
#include "tools/slice/plugin_files.h"
#include "tools/slice/slice_files.h"

namespace zslice {

namespace {

// Parts count from 0 but names from 1, padded to two digits so that they sort in playing order:
// part 0 ends in "-01.wav", part 9 in "-10.wav".
std::string SliceName(const std::string& loopPath, size_t part) {
    const std::string number = std::to_string(part + 1);
    return std::filesystem::path(loopPath).stem().string() + (number.size() == 1 ? "-0" : "-") + number + ".wav";
}

// The marks file is planned for every loop, the others only where their target is not empty.
// Besides filling the plan, this sets sliced.presetMiss, which stays 0 without a preset.
void PlanFiles(const LoopFile& loop, SlicedLoop& sliced, const LoopTargets& targets, OutputPlan& plan) {
    plan.Add(loop.path + ".zdk", MarksFileBytes(sliced.markers));
    if (!targets.preset.empty()) {
        std::vector<uint8_t> preset = PresetBytes(loop, sliced.markers, sliced.timing);
        // Measured before the next line moves the bytes into the plan.
        sliced.presetMiss = LargestGridMiss(preset, loop.rate);
        plan.Add(targets.preset, std::move(preset));
    }
    if (!targets.slicesFolder.empty()) {
        // Each neighbouring pair of markers bounds one slice, so 9 markers give 8 files.
        for (size_t p = 0; p + 1 < sliced.markers.size(); ++p) {
            plan.Add((std::filesystem::path(targets.slicesFolder) / SliceName(loop.path, p)).string(),
                     SliceWavBytes(loop, sliced.markers[p], sliced.markers[p + 1]));
        }
    }
    if (!targets.midi.empty()) plan.Add(targets.midi, MidiFileBytes(sliced.markers, loop.rate, sliced.timing.tempo));
    if (!targets.picture.empty()) plan.Add(targets.picture, PictureBytes(loop, sliced.markers, sliced.timing));
}

}  // namespace

// The order is fixed by what each step needs: timing is found from the hits, the cut uses hits and
// timing, and the planned files use markers and timing.
SlicedLoop SliceLoop(const std::string& path, const Options& options, const LoopTargets& targets) {
    const LoopFile loop = ReadLoop(path);
    SlicedLoop sliced;
    sliced.frames = loop.frames;
    sliced.rate = loop.rate;
    sliced.hits = DetectHits(loop.Mono(), loop.rate, options.detection);
    sliced.timing = FindTiming(sliced.hits, loop.frames, loop.rate, options.timing);
    sliced.markers = CutLoop(sliced.hits, sliced.timing, loop.left, loop.right, loop.rate, options.parts, options.snap);
    // Has to come before PlanFiles, as assigning a new plan afterwards would drop the files
    // already added.
    sliced.plan = OutputPlan(options.force);
    PlanFiles(loop, sliced, targets, sliced.plan);
    return sliced;
}

}  // namespace zslice
