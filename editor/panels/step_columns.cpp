// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/step_columns.h"

#include <cmath>

#include "editor/face/artwork.h"
#include "editor/panels/parts_geometry.h"
#include "editor/panels/pitch_table.h"
#include "editor/shared_operations.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

using parts::kWidth;
using parts::PixelAt;

// Draws the step columns of the selected key's pattern: for each note a volume bar with the part
// number, two direction arrows, a pitch scale, and below them a band of length lines. Nothing is
// cached; each call reads the record and the engine's timing again, so an edit must be stored
// before it is drawn. Columns are placed by the number of used steps, and positions measured in
// steps are scaled by kWidth / n2. DrawLengths clears the whole band, so it has to come after the
// columns.
constexpr int kArrowY = 118;

}  // namespace

bool StepColumns::IsNote(int s) const { return LoadShared(pattern().steps[s]) != 0; }

int StepColumns::UsedSteps() const { return zendrik::UsedSteps(context_.record); }

int StepColumns::X(int s) const { return parts::StepX(s, UsedSteps()); }

void StepColumns::RedrawSteps(Canvas& canvas) {
    canvas.FillRect({0, parts::kStepTop, kWidth, parts::kLengthTop}, kBlack);
    // Each column's own length lines would be drawn over by the last ones.
    for (int s = 0; s < UsedSteps(); ++s) DrawColumn(canvas, s);
    DrawLengths(canvas);
}

void StepColumns::RedrawStep(Canvas& canvas, int s) {
    DrawColumn(canvas, s);
    // The column's pitch scale also drew a yellow line into the length band; this clears the band
    // and draws the lengths of every note again.
    DrawLengths(canvas);
}

void StepColumns::DrawColumn(Canvas& canvas, int s) {
    const int x = X(s);
    canvas.FillRect({x, parts::kStepTop, x + 3, parts::kIntervalTop}, kBlack);
    if (!IsNote(s)) {
        // A rest has no slider picture to cover what a former note left, so the column is blacked
        // instead.
        canvas.FillRect({x, parts::kStepTop, x + 20, parts::kIntervalTop}, kBlack);
        return;
    }
    const bool volumeMode = context_.state.editMode == kVolumeMode;
    context_.form.artwork().list(List::kSlider).Draw(canvas, volumeMode ? 0 : 1, {x + 3, parts::kStepTop});
    DrawVolume(canvas, s);
    DrawDirection(canvas, s);
    DrawPitch(canvas, s);
}

void StepColumns::DrawVolume(Canvas& canvas, int s) {
    const int x = X(s);
    const uint8_t part = LoadShared(pattern().steps[s]);
    const float volume = LoadShared(pattern().volumes[s]);
    const bool volumeMode = context_.state.editMode == kVolumeMode;
    canvas.FillRect({x + 6, 60, x + 10, 177}, kBlack);
    // Volume 1 puts the top at 60 and volume 0.5 at 117. At volume 0 it is 174, so a stub of 3
    // pixels stays visible.
    const int top = PixelAt((1.0 - volume) * 114.0 + 60.0);
    canvas.FillRect({x + 6, top, x + 10, 177}, volumeMode ? kColBright : kColDim);
    // The height of the number shows the part: part 1 lowest, part 16 highest.
    const int index = context_.state.editMode == kPartsMode ? part : part + 17;
    // Part 1 sits at y = 164 and part 16 at y = 59. Part 3 uses picture 3 in Parts mode and
    // picture 20 in the others.
    context_.form.artwork().list(List::kPart).Draw(canvas, index, {x, 171 - 7 * part});
}

void StepColumns::DrawDirection(Canvas& canvas, int s) {
    if (!IsNote(s)) return;
    const int xl = X(s) + 13;
    const int xr = X(s) + 19;
    const Point left[] = {{xl, kArrowY}, {xr, kArrowY - 2}, {xr, kArrowY + 2}};
    const Point right[] = {{xr, kArrowY}, {xl, kArrowY - 2}, {xl, kArrowY + 2}};
    canvas.SetPen(kBlack);
    // Both arrows are blacked first, so that the one lit before goes out when the direction
    // changes.
    canvas.Polygon(left, kBlack);
    canvas.Polygon(right, kBlack);
    const float pitch = LoadShared(pattern().pitches[s]);
    canvas.SetPen(kColBright);
    // The sign of the pitch is the direction. A pitch of 0 lights neither arrow; the negated test
    // also sends a value that is not a number to the left one.
    if (!(pitch >= 0.0f)) canvas.Polygon(left, kColBright);
    if (pitch > 0.0f) canvas.Polygon(right, kColBright);
}

void StepColumns::DrawPitch(Canvas& canvas, int s) { DrawPitch(canvas, s, context_.engine.CurrentTiming()); }

void StepColumns::DrawPitch(Canvas& canvas, int s, const LoopTiming& timing) {
    const uint8_t part = LoadShared(pattern().steps[s]);
    if (part == 0) return;
    const EffectProgram& r = context_.record;
    const int n2 = UsedSteps();
    const int left = X(s) + 3 + 12;
    canvas.SetPen(kBlack);
    canvas.Line({left, kArrowY}, {left + 3, kArrowY});

    const int t = NextNoteAfter(pattern(), s, n2);
    const double partFrames = static_cast<double>(LoadShared(r.markers[part])) - LoadShared(r.markers[part - 1]);
    // The speed at which the part just fills the time up to grid position t. With a readRatio of
    // 1, a part of 12000 frames and a grid span of 24000, it is 0.5.
    const double fit = partFrames / (timing.readRatio * (static_cast<double>(timing.stepGrid[t]) - timing.stepGrid[s]));
    // The scale shows the speed alone; the sign is left to the arrows.
    const float speed = std::fabs(LoadShared(pattern().pitches[s]));
    const Rgb lit = context_.state.editMode == kPitchMode ? kColBright : kColDim;
    bool ticked = false;
    for (int j = 0; j < kPitchRows; ++j) {
        const float v = kPitchTable[static_cast<size_t>(j)];
        const int y = parts::kStepTop + 5 * j;
        if (j != kUnityRow) {
            // Lines are lit from the unity row towards the speed: 1.5 lights rows 5 to 11, and
            // 0.75 lights rows 13 to 16. The others are drawn black to clear an earlier pitch, and
            // the unity row itself has no such line.
            const bool on = j < kUnityRow ? v <= speed : v >= speed;
            canvas.SetPen(on ? lit : kBlack);
            canvas.Line({left, y}, {left + 5, y});
        }
        // The table falls from 2.0 to 0.5, so the tick marks the fastest row that does not exceed
        // the fit. Below 0.5 no row qualifies and there is no tick.
        if (!ticked && v <= fit) {
            canvas.SetPen(kLime);
            canvas.Line({left, y}, {left + 3, y});
            ticked = true;
        }
    }
    const double natural = NaturalLength(r, timing, context_.state.curPattern, s);
    // Marks where the audio ends at the pitch just drawn. It stays on show when the pitch alone is
    // redrawn, until DrawLengths clears the band.
    const int e = PixelAt(natural * kWidth / n2 + (X(s) + 3) - 2);
    canvas.SetPen(kYellow);
    canvas.Line({e, parts::kLengthTop}, {e, 186});
}

void StepColumns::DrawLengths(Canvas& canvas) {
    canvas.FillRect({0, parts::kLengthTop, kWidth, parts::kLengthBottom}, kBlack);
    // One timing serves the whole band, so the lines of all notes agree with each other.
    const LoopTiming timing = context_.engine.CurrentTiming();
    const int n2 = UsedSteps();
    for (int s = 0; s < n2; ++s) {
        if (!IsNote(s)) continue;
        const int x = X(s);
        const double length = LoadShared(pattern().lengths[s]);
        const double natural = NaturalLength(context_.record, timing, context_.state.curPattern, s);
        const int x1 = PixelAt(kWidth * length / n2 + x);
        const int e = PixelAt(natural * kWidth / n2 + x - 2);
        canvas.SetPen(kAqua);
        canvas.MoveTo({x, 183});
        canvas.LineTo({x, 185});
        canvas.LineTo({x1, 185});
        canvas.Line({x, 186}, {x1, 186});
        // The audio ends before the set length. At 20 pixels a step, a length of 2 and a natural
        // length of 1.5 give x1 = x + 40 and e = x + 28, and the lower line is blacked between
        // them.
        if (e < x1) {
            // The lower line stops where the part's audio ends.
            canvas.SetPen(kBlack);
            canvas.Line({x1, 186}, {e, 186});
        }
    }
}

void StepColumns::DrawIntervalMarks(Canvas& canvas, int s, bool on) {
    canvas.FillRect({0, parts::kIntervalTop, kWidth, parts::kLengthTop}, kBlack);
    if (!on) return;
    const int interval = context_.state.stepInterval;
    const int n2 = UsedSteps();
    // The place of step s within its interval, in pixels: step 6 with interval 4 lies 2 steps in,
    // so the marks fall on steps 2, 6, 10 and so on. The interval must be above 0, or the loop
    // below would not advance.
    const int o = static_cast<int>(std::fmod(static_cast<double>(s), interval) * kWidth / n2 + 2);
    for (int d = 0; d < n2; d += interval) {
        const int x = d * kWidth / n2 + o;
        canvas.FillRect({x, parts::kIntervalTop, x + 3, parts::kLengthTop}, kColBright);
    }
}

}  // namespace zendrik
