// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/wave_strip.h"

#include <cmath>

#include "editor/face/artwork.h"
#include "editor/panels/parts_geometry.h"
#include "engine/shared_field.h"

namespace zendrik {

namespace {

using parts::kWidth;

constexpr int kStripHeight = 30;
constexpr int kBorderHeight = 32;  // the part border marks' height

void DrawBars(Canvas& canvas, int bars) {
    for (int b = 0; b < bars; ++b) {
        // Each fill reaches the right edge; the next bar paints over it.
        canvas.FillRect({b * kWidth / bars, 0, kWidth, kStripHeight}, b % 2 == 0 ? kColBarEven : kColBarOdd);
    }
}

// Two passes over one sample per column: the smoothed level's peak, then the
// lines that paint the quiet part of each column from the top down.
void DrawWaveform(Canvas& canvas, const float* first, int32_t samplesPerColumn) {
    float a = 0.0f;
    float peak = 0.0f;
    for (int col = 0; col < kWidth; ++col) {
        a = (std::fabs(first[col * samplesPerColumn]) + a) * 0.5f;
        peak = std::max(peak, a);
    }
    const float g = peak != 0.0f ? 1.0f / peak : 0.0f;
    a = 0.0f;
    canvas.SetPen(kColBright);
    for (int col = 0; col < kWidth; ++col) {
        a = (std::fabs(first[col * samplesPerColumn] * g) + a) * 0.5f;
        canvas.Line({col, 0}, {col, static_cast<int>((1.0f - a) * 32.0f - 4.0f)});
    }
}

void DrawPartBorders(const PanelContext& context, Canvas& canvas, int n, int32_t first, int64_t span) {
    const ImageList& border = context.form.artwork().list(List::kPartBorder);
    const ImageList& numbers = context.form.artwork().list(List::kPartNumbers);
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<int>(kWidth * (LoadShared(context.record.markers[i]) - int64_t{first}) / span);
        border.Draw(canvas, 0, {x - 3, 0});
        numbers.Draw(canvas, i + 1, {x + 4, 2});
    }
    border.Draw(canvas, 0, {kWidth - 3, 0});
}

// Every g-th of the n ticks of a bar is a beat label, the others mark its subdivisions.
int BeatGrouping(int ticksPerBar) {
    int g = 1;
    for (const int d : {7, 6, 5, 4, 3, 2, 1}) {
        if (ticksPerBar % d == 0) {
            g = d;
            break;
        }
    }
    return g == 6 ? 3 : g;
}

}  // namespace

void DrawWaveStrip(PanelContext& context, Canvas& canvas) {
    const EffectProgram& r = context.record;
    const int n = LoadShared(r.partCount);
    const int32_t first = LoadShared(r.markers[0]);
    const int64_t span = int64_t{LoadShared(r.markers[n])} - first;
    // The border marks reach two rows below the bars: moved markers leave none behind.
    canvas.FillRect({0, kStripHeight, kWidth, kBorderHeight}, kBlack);
    DrawBars(canvas, LoadShared(r.bars));
    if (const auto samplesPerColumn = static_cast<int32_t>(span / kWidth); samplesPerColumn != 0) {
        DrawWaveform(canvas, context.engine.Samples().start + first, samplesPerColumn);
    }
    DrawPartBorders(context, canvas, n, first, span);
}

void DrawBarNumbers(PanelContext& context, Canvas& canvas) {
    const int n = LoadShared(context.record.partCount);
    const int bars = LoadShared(context.record.bars);
    const ImageList& labels = context.form.artwork().list(List::kRulerNumbers);
    canvas.FillRect({0, 205, kWidth, 212}, kBlack);
    const int g = BeatGrouping(n / bars);
    for (int b = 0; b < bars; ++b) {
        const int xb = kWidth * b / bars;
        labels.Draw(canvas, 0, {xb, 206});
        for (int i = 1; i < n; ++i) {
            labels.Draw(canvas, i % g == 0 ? i / g : 6 + i % g, {xb + kWidth * i / (n * bars), 206});
        }
    }
}

}  // namespace zendrik
