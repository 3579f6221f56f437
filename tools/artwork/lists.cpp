// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists.h"

#include <string>

#include "elements.h"
#include "pixel_font.h"
#include "sheet.h"

namespace artwork {

namespace {

using zendrik::kAqua;
using zendrik::kBlack;
using zendrik::kColBarOdd;
using zendrik::kColBright;
using zendrik::kColDim;
using zendrik::kLime;
using zendrik::List;
using zendrik::RectAt;

// Draws each image list as a strip of equal cells. DrawList looks up the cell size and count,
// makes a StripSheet and hands it to the painter for that list. A painter fetches cells by index
// and draws in coordinates local to the cell, so the order of its labels or branches decides which
// image has which index. Cells that a painter skips keep the sheet's background. Buttons that also
// stand on the face come from the shared elements, here in the look the face does not show.
void LeftButtons(StripSheet& s, Fonts& f) {
    const char* labels[] = {"PARTS", "VOLUME", "PITCH", "MARKS", "EVERY"};
    for (int i = 0; i < 5; ++i) {
        Canvas c = s.Cell(i);
        ModeButton(c, f, labels[i], Look::kLit);
    }
}

// A groove for the step column: the volume bar (x 3 .. 6) runs inside it,
// with a scale of twelfths on its right.
void Sliders(StripSheet& s) {
    for (int i = 0; i < 2; ++i) {
        Canvas c = s.Cell(i);
        // Cell 0 is the bright slider and cell 1 the dim one; the ticks take a darker tone of the
        // same rim colour.
        const Rgb rim = i == 0 ? kColBright : kColDim;
        c.FillRect({2, 1, 8, 121}, zendrik::MakeRgb(0, 16, 18));
        c.FrameRect({2, 1, 8, 121}, rim);
        for (int k = 0; k <= 10; ++k) {
            // Eleven ticks over the inside of the groove, rows 2 to 119. Multiplying before
            // dividing spreads the rounding: k = 5 gives 2 + 585 / 10 = 60, and k = 10 gives 119.
            // Ticks 0, 5 and 10 are two pixels long, the others one.
            const int y = 2 + k * 117 / 10;
            c.FillRect({8, y, k % 5 == 0 ? 10 : 9, y + 1}, Mix(rim, kBlack, 0.3));
        }
    }
}

void PartTags(StripSheet& s) {
    for (int i = 0; i < 34; ++i) {
        // The strip holds two sets of 17, bright then dim, and the remainder is the part number:
        // cell 3 is a bright 3, cell 20 a dim 3. Cells 0 and 17 stand for no part and stay blank.
        const int part = i % 17;
        if (part == 0) continue;
        Canvas c = s.Cell(i);
        const bool bright = i < 17;
        const Rect tag = {0, 1, 8, 10};
        c.FillRect(tag, bright ? kColBright : kColDim);
        c.FillRect({0, 1, 8, 2}, bright ? kAqua : Mix(kColDim, kColBright, 0.5));
        const std::string digits = std::to_string(part);
        const int width = PixelTextWidth(digits);
        // The added 1 rounds the left margin up: a text 3 wide starts at x 3, not 2.
        DrawPixelText(c, {(8 - width + 1) / 2, 3}, digits, bright ? kBlack : kAqua);
    }
}

void DownButtons(StripSheet& s, Fonts& f) {
    const char* labels[] = {"RESET", "PITCH RESET", "LENGTH RESET"};
    for (int i = 0; i < 3; ++i) {
        Canvas c = s.Cell(i);
        // Pressed, at the size PatternButtons uses for the resting buttons on the face.
        PushButton(c, f, RectAt(0, 0, 62, 15), labels[i], true);
    }
}

// The border line lies at x 3; the part number, drawn at x 7, sits on a dark tab.
void PartBorder(StripSheet& s) {
    // This list's sheet starts out transparent, so only the pixels filled here will cover what
    // lies behind.
    Canvas c = s.Cell(0);
    c.FillRect({3, 0, 4, 32}, kAqua);
    c.FillRect({2, 0, 3, 32}, kBlack);
    // The tab covers x 4 .. 13 and y 0 .. 9, with an aqua top row that joins the line and a black
    // right edge.
    c.FillRect({4, 1, 14, 10}, zendrik::MakeRgb(0, 20, 22));
    c.FillRect({4, 0, 14, 1}, kAqua);
    c.FillRect({13, 1, 14, 10}, kBlack);
}

// Cell i holds the number i, and cell 0 is left blank so that index and number agree. `width` only
// matters with `fill`, which puts black behind the digits; without it they stand on the sheet's
// own background.
void Numbers(StripSheet& s, int width, int top, Rgb color, bool fill) {
    for (int i = 1; i < 17; ++i) {
        Canvas c = s.Cell(i);
        if (fill) c.FillRect({0, 0, width, 7}, kBlack);
        DrawPixelText(c, {0, top}, std::to_string(i), color);
    }
}

// Marker i starts part i + 1, so the zoom view names it by that part; the
// last marker gets an end flag.
void MarkerLabels(StripSheet& s) {
    for (int i = 0; i < 17; ++i) {
        Canvas c = s.Cell(i);
        c.FillRect({0, 0, 6, 7}, kBlack);
        if (i == 16) {
            // The end marker's line is on the last column, and its flag is a triangle pointing
            // left, back towards the part it closes.
            c.FillRect({5, 0, 6, 7}, kAqua);
            const zendrik::Point flag[] = {{4, 1}, {1, 3}, {4, 5}};
            c.SetPen(kColBright);
            c.Polygon(flag, kColBright);
        } else {
            DrawPixelText(c, {0, 1}, std::to_string(i + 1), kColBright);
        }
    }
}

// Overview markers: a small flag on the marker's line, the first one bright.
void OverviewMarkers(StripSheet& s) {
    for (int i = 0; i < 17; ++i) {
        Canvas c = s.Cell(i);
        // The first and the last marker are aqua, those between them nearly white.
        const Rgb color = i == 0 || i == 16 ? kAqua : zendrik::MakeRgb(200, 255, 255);
        if (i == 16) {
            // The last marker is the mirror image of the others: its line is at x 4 with the flag
            // to the left, while theirs is at x 0 with the flag to the right.
            c.FillRect({4, 0, 5, 5}, color);
            c.FillRect({1, 0, 4, 1}, color);
            c.FillRect({2, 1, 4, 2}, color);
        } else {
            c.FillRect({0, 0, 1, 5}, color);
            c.FillRect({1, 0, 4, 1}, color);
            c.FillRect({1, 1, 3, 2}, color);
        }
    }
}

void RulerMarks(StripSheet& s) {
    Canvas bar = s.Cell(0);
    bar.FillRect({0, 0, 1, 7}, kAqua);
    bar.FillRect({1, 0, 3, 2}, kAqua);
    // Cell 0 is the bar mark and takes the place of beat 1, so cell 1 is labelled 2 and cell 6 is
    // labelled 7.
    for (int beat = 1; beat <= 6; ++beat) {
        Canvas c = s.Cell(beat);
        c.FillRect({0, 2, 1, 7}, kColBright);
        DrawPixelText(c, {2, 1}, std::to_string(beat + 1), kColBright);
    }
    // Six identical short ticks without a number, in cells 7 to 12.
    for (int sub = 7; sub <= 12; ++sub) {
        Canvas c = s.Cell(sub);
        c.FillRect({0, 4, 1, 7}, kColDim);
    }
}

void TempoDigits(StripSheet& s) {
    for (int d = 0; d < 10; ++d) {
        Canvas c = s.Cell(d);
        SevenSegmentDigit(c, d);
    }
}

void Lamps(StripSheet& s) {
    // Same order as the Lamp enum, so a cell's index equals the value of its state. Keep the two
    // in step.
    const Lamp lamps[] = {Lamp::kSelected, Lamp::kHeld, Lamp::kUnlit, Lamp::kMidi};
    for (int i = 0; i < 4; ++i) {
        Canvas c = s.Cell(i);
        KeyLamp(c, lamps[i]);
    }
}

// The envelope box is (11, 14)-(174, 44) of the image, the fade box (11, 65)-(173, 95).
void EnvelopePanel(StripSheet& s, Fonts& f) {
    Canvas c = s.Cell(0);
    const Rgb caption = shade::kCaption;
    TextAt(c, f.small(), {11, 4}, "ATTACK", caption);
    TextEndingAt(c, f.small(), {174, 4}, "RELEASE", caption);
    c.FillRect({60, 7, 125, 8}, kColDim);
    // Both sunken frames lie two pixels outside their boxes, which keeps the rim clear of the box
    // area. A box that moves needs its frame moved with it.
    Sunken(c, {9, 12, 176, 46}, kBlack, kColDim, shade::kEdge);
    TextAt(c, f.small(), {11, 55}, "NOTE-OFF FADE", caption);
    c.FillRect({78, 58, 175, 59}, kColDim);
    Sunken(c, {9, 63, 175, 97}, kBlack, kColDim, shade::kEdge);
}

void SaveButtons(StripSheet& s, Fonts& f) {
    const char* labels[] = {"SAVE GROOVE", "SAVE MARKS", "SAVE GROOVE", "SAVE MARKS"};
    for (int i = 0; i < 4; ++i) {
        Canvas c = s.Cell(i);
        // The labels repeat because cells 0 and 1 are the resting buttons and cells 2 and 3 the
        // same two pressed.
        PushButton(c, f, RectAt(0, 0, 90, 15), labels[i], i >= 2);
    }
}

void Padlock(Canvas& c, bool locked) {
    const Rgb color = locked ? kAqua : kColDim;
    c.FillRect(RectAt(0, 0, 28, 14), kBlack);
    c.FrameRect(RectAt(0, 0, 28, 14), locked ? kColBright : shade::kFace);
    // The shackle stands open, lifted and turned aside, until locked.
    const int lift = locked ? 0 : 2;
    // The top of the shackle is at row 4 when locked and at row 2 when open; its foot stays at row
    // 8.
    c.FrameRect({4, 2 - lift + 2, 10, 8}, color);
    // Wipes out the lower part of the right leg at x 9, which leaves the shackle open on that
    // side.
    if (!locked) c.FillRect({9, 5, 10, 8}, kBlack);
    // The body follows the shackle so that it covers the shackle's lowest row.
    c.FillRect({3, 7, 11, 12}, color);
    c.FillRect({6, 9, 8, 11}, kBlack);
    DrawPixelText(c, {14, 5}, locked ? "ON" : "OFF", color);
}

void Locks(StripSheet& s) {
    for (int i = 0; i < 2; ++i) {
        Canvas c = s.Cell(i);
        Padlock(c, i == 1);
    }
}

void PresetLabels(StripSheet& s, Fonts& f) {
    const char* labels[] = {"PRESETS", "LOADWAVE", "FIXWAVE"};
    for (int i = 0; i < 3; ++i) {
        Canvas c = s.Cell(i);
        PresetLabel(c, f, labels[i], Look::kResting);
    }
}

// Eleven names in rows of 9 pixels; the strip shows 8 rows of one of them.
void GrooveNames(StripSheet& s) {
    const char* names[] = {"ORIGINAL", "SHUFFLE", "SWING 1", "SWING 2", "RUSHING",  "LAID BACK",
                           "HUMAN 1",  "HUMAN 2", "HUMAN 3", "HUMAN 4", "FROM FILE"};
    Canvas c = s.Cell(0);
    // All the names share one tall cell. Row r starts at y 9r with eight black rows and a dividing
    // line below them, so the last name begins at y 90 and the cell needs 99 rows.
    for (int r = 0; r < 11; ++r) {
        c.FillRect(RectAt(0, 9 * r, 35, 8), kBlack);
        c.FillRect(RectAt(0, 9 * r + 8, 35, 1), kColDim);
        const int width = PixelTextWidth(names[r]);
        DrawPixelText(c, {(35 - width) / 2, 9 * r + 1}, names[r], r == 10 ? kAqua : kColBright);
    }
}

}  // namespace

zendrik::Image DrawList(List list, Fonts& fonts) {
    const zendrik::ListShape& shape = zendrik::ShapeOf(list);
    // This choice is used twice, for the sheet's background colour and for the kind of image
    // returned at the end. A list whose background should show through has to be named here; the
    // rest are solid on black.
    const bool transparent = list == List::kPartBorder || list == List::kPartNumbers;
    StripSheet s(shape.width, shape.height, shape.count, transparent ? kTransparent : kBlack, fonts.scale());
    switch (list) {
        case List::kLeftButtons: LeftButtons(s, fonts); break;
        case List::kSlider: Sliders(s); break;
        case List::kPart: PartTags(s); break;
        case List::kDownButtons: DownButtons(s, fonts); break;
        case List::kPartBorder: PartBorder(s); break;
        case List::kPartNumbers: Numbers(s, 6, 1, zendrik::MakeRgb(220, 255, 255), false); break;
        case List::kRulerNumbers: RulerMarks(s); break;
        case List::kTempoDigits: TempoDigits(s); break;
        case List::kKeyLamps: Lamps(s); break;
        case List::kEnvelope: EnvelopePanel(s, fonts); break;
        case List::kZoom: OverviewMarkers(s); break;
        case List::kMarks: MarkerLabels(s); break;
        case List::kSave: SaveButtons(s, fonts); break;
        case List::kLock: Locks(s); break;
        case List::kPresetButtons: PresetLabels(s, fonts); break;
        case List::kGrooves: GrooveNames(s); break;
    }
    return transparent ? s.sheet().WithTransparency() : s.sheet().Opaque();
}

}  // namespace artwork
