// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/loop_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/kit/canvas.h"
#include "editor/kit/font.h"
#include "editor/kit/png_file.h"
#include "resources/embedded_files.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

using zendrik::MakeRgb;
using zendrik::Point;
using zendrik::Rect;

constexpr int kWidth = 1200;
constexpr int kHeight = 280;
constexpr int kTop = 22;      // the part numbers above the wave
constexpr int kBottom = 250;  // the offsets below it
constexpr int kTextHeight = 12;
// The groove reaches half a part either way; a part whose hit lies further is marked.
constexpr double kReach = 0.5;

constexpr zendrik::Rgb kBackground = MakeRgb(16, 24, 28);
constexpr zendrik::Rgb kWave = MakeRgb(0, 170, 170);
constexpr zendrik::Rgb kBarLine = MakeRgb(150, 150, 150);
constexpr zendrik::Rgb kBeatLine = MakeRgb(60, 70, 74);
constexpr zendrik::Rgb kMarker = MakeRgb(255, 220, 0);
constexpr zendrik::Rgb kText = MakeRgb(230, 230, 230);
constexpr zendrik::Rgb kOutOfReach = MakeRgb(255, 70, 70);

// Frame 0 lands on column 0 and the loop's end on 1199, the last one. The product needs 64 bits,
// as a few million frames times 1199 pass the 32-bit range; an empty loop divides by 1.
int X(int64_t frame, int32_t frames) { return static_cast<int>(frame * (kWidth - 1) / std::max<int32_t>(frames, 1)); }

// Each column shows the range between the lowest and highest mixed sample of its frames, so a
// short peak stays visible however many frames share a column.
void DrawWave(zendrik::Canvas& canvas, const LoopFile& loop) {
    const int middle = (kTop + kBottom) / 2;
    // Two pixels stay free at either edge: half is 112 around a middle of 136, so a sample of 1
    // reaches up to row 24.
    const double half = (kBottom - kTop) / 2.0 - 2.0;
    canvas.SetPen(kWave);
    for (int x = 0; x < kWidth; ++x) {
        const int64_t from = int64_t{x} * loop.frames / kWidth;
        // At least one frame per column: in a loop of 600 frames, columns 0 and 1 both show frame
        // 0 instead of leaving a gap.
        const int64_t to = std::max(from + 1, int64_t{x + 1} * loop.frames / kWidth);
        // Starting both at zero ties each column to the middle line, even where all its samples
        // lie on one side.
        float low = 0.0f;
        float high = 0.0f;
        for (int64_t f = from; f < to && f < loop.frames; ++f) {
            const float s = 0.5f * (loop.left[static_cast<size_t>(f)] + loop.right[static_cast<size_t>(f)]);
            low = std::min(low, s);
            high = std::max(high, s);
        }
        // Rows count downwards, so levels are subtracted. The extra row gives silence a line from
        // 136 to 137.
        canvas.Line({x, middle - static_cast<int>(high * half)}, {x, middle - static_cast<int>(low * half) + 1});
    }
}

// The grid spans from the timing's start, not the file's, to the last frame, with four beats to a
// bar.
void DrawGrid(zendrik::Canvas& canvas, const LoopFile& loop, const LoopTiming& timing) {
    const int beats = 4 * timing.bars;
    const double beat = static_cast<double>(loop.frames - timing.start) / beats;
    // Includes the line that closes the last bar, one more than there are beats.
    for (int b = 0; b <= beats; ++b) {
        // Each line is worked out from the start, so rounding does not add up along the loop.
        const int x = X(timing.start + std::llround(b * beat), loop.frames);
        canvas.SetPen(b % 4 == 0 ? kBarLine : kBeatLine);
        canvas.Line({x, kTop}, {x, kBottom});
    }
}

// The sign is always written, so late and early hits tell apart: 12.4 gives "+12 ms". Text too
// long for the buffer is cut.
std::string Offset(double ms) {
    char text[16];
    std::snprintf(text, sizeof text, "%+.0f ms", ms);
    return text;
}

void DrawParts(zendrik::Canvas& canvas, zendrik::Font& font, const LoopFile& loop, const std::vector<int32_t>& markers,
               const LoopTiming& timing) {
    // There is one marker more than parts; the last only closes the final part and is not drawn.
    const auto parts = static_cast<int>(markers.size()) - 1;
    const double part = static_cast<double>(loop.frames - timing.start) / parts;
    for (int p = 0; p < parts; ++p) {
        const int x = X(markers[static_cast<size_t>(p)], loop.frames);
        // Positive when the hit is late. With 8 parts over 48000 frames from 0, the third part's
        // even place is 12000; a marker at 12480 is 480 late, 10 ms at 48 kHz, and well within the
        // reach of 3000.
        const double off = (markers[static_cast<size_t>(p)] - timing.start - p * part);
        const bool reached = std::fabs(off) <= kReach * part;
        canvas.SetPen(reached ? kMarker : kOutOfReach);
        canvas.Line({x, kTop - 4}, {x, kBottom + 2});
        font.Draw(canvas, {x + 3, 4}, std::to_string(p + 1), reached ? kMarker : kOutOfReach);
        font.Draw(canvas, {x + 3, kBottom + 6}, Offset(1000.0 * off / loop.rate), reached ? kText : kOutOfReach);
    }
}

}  // namespace

std::vector<uint8_t> PictureBytes(const LoopFile& loop, const std::vector<int32_t>& markers, const LoopTiming& timing) {
    zendrik::Image image(kWidth, kHeight, kBackground);
    // The canvas draws straight into the image's pixels, so the image must stay in place until the
    // drawing is done.
    zendrik::Canvas canvas({image.pixels.data(), kWidth, kHeight});
    const std::unique_ptr<zendrik::Font> font =
        zendrik::Font::Load(zendrik::EmbeddedFile("LiberationSans-Regular.ttf"), kTextHeight);
    if (!font) throw SliceError("cannot load the picture's font");
    // Later drawing covers earlier: the wave goes over the grid, and the markers over both.
    DrawGrid(canvas, loop, timing);
    DrawWave(canvas, loop);
    DrawParts(canvas, *font, loop, markers, timing);
    std::vector<uint8_t> bytes = zendrik::EncodePng(image, false);
    // No bytes means the encoding failed.
    if (bytes.empty()) throw SliceError("cannot make the picture");
    return bytes;
}

}  // namespace zslice
