// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements.h"

namespace artwork {

using zendrik::kAqua;
using zendrik::kBlack;
using zendrik::kColBright;
using zendrik::kColDim;
using zendrik::kLime;
using zendrik::RectAt;

// Draws the buttons, digits and lamps that the background and the image lists share. ModeButton,
// PresetLabel, SevenSegmentDigit and KeyLamp have fixed sizes and start at (0, 0), so the caller
// passes a canvas that begins where the element belongs; PushButton takes its rectangle instead.
// The look, digit or lamp state changes the colours and relief but not the outer size, so one
// state can replace another in place.
void ModeButton(Canvas& canvas, Fonts& fonts, std::string_view label, Look look) {
    const Rect r = RectAt(0, 0, 41, 17);
    canvas.FillRect(r, shade::kEdge);
    const Rect face = {1, 1, 40, 16};
    if (look == Look::kLit) {
        VerticalGradient(canvas, face, Mix(kAqua, zendrik::MakeRgb(255, 255, 255), 0.35), kColBright);
        canvas.FillRect({1, 15, 40, 16}, kColDim);
        CentredText(canvas, fonts.label(), face, label, kBlack);
    } else {
        Raised(canvas, face, shade::kFace, kColDim, shade::kEdge);
        CentredText(canvas, fonts.label(), face, label, kColBright);
    }
}

void PresetLabel(Canvas& canvas, Fonts& fonts, std::string_view label, Look look) {
    const Rect r = RectAt(0, 0, 68, 13);
    if (look == Look::kLit) {
        Raised(canvas, r, zendrik::MakeRgb(0, 56, 58), kColBright, shade::kEdge);
        // The underline lies on row 10, in the same place for both looks; the label is centred
        // over rows 0 to 10 and so sits slightly above the middle.
        canvas.FillRect({3, 10, 65, 11}, kAqua);
        CentredText(canvas, fonts.label(), {1, 0, 67, 11}, label, kAqua);
    } else {
        Raised(canvas, r, shade::kFace, kColDim, shade::kEdge);
        canvas.FillRect({3, 10, 65, 11}, kColDim);
        CentredText(canvas, fonts.label(), {1, 0, 67, 11}, label, Mix(kColDim, kColBright, 0.5));
    }
}

// Keeps a one-pixel dark edge around the face in both states. Pressing turns the relief inwards
// and moves the label one pixel right and down with it.
void PushButton(Canvas& canvas, Fonts& fonts, const Rect& r, std::string_view label, bool pressed) {
    canvas.FillRect(r, shade::kEdge);
    const Rect face = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (pressed) {
        Sunken(canvas, face, kColDim, kColBright, shade::kEdge);
        CentredText(canvas, fonts.small(), face.moved(1, 1), label, kAqua);
    } else {
        Raised(canvas, face, shade::kFace, kColDim, shade::kEdge);
        CentredText(canvas, fonts.small(), face, label, kColBright);
    }
}

void SevenSegmentDigit(Canvas& canvas, int digit) {
    // Segments a b c d e f g, lit per digit.
    static constexpr uint8_t kLit[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // The order matters: entry s is the segment lit by bit s of the digit's mask, starting from
    // the lowest bit.
    static constexpr Rect kSegments[7] = {{2, 0, 5, 1}, {5, 1, 6, 4}, {5, 5, 6, 8}, {2, 8, 5, 9},
                                          {1, 5, 2, 8}, {1, 1, 2, 4}, {2, 4, 5, 5}};
    canvas.FillRect(RectAt(0, 0, 7, 9), kBlack);
    for (int s = 0; s < 7; ++s) {
        // The sign test comes first, so -1 never indexes the table. Any other digit must be 0 to
        // 9, since the table has ten entries.
        const bool lit = digit >= 0 && ((kLit[digit] >> s) & 1);
        canvas.FillRect(kSegments[s], lit ? kAqua : shade::kGhost);
    }
}

// Draws a one-pixel rim and then the glass inside it. Each state repaints the whole glass, so a
// lamp can be drawn over one in another state.
void KeyLamp(Canvas& canvas, Lamp lamp) {
    canvas.FillRect(RectAt(0, 0, 7, 15), zendrik::MakeRgb(0, 64, 66));
    const Rect glass = {1, 1, 6, 14};
    switch (lamp) {
        case Lamp::kUnlit:
            VerticalGradient(canvas, glass, zendrik::MakeRgb(0, 96, 98), zendrik::MakeRgb(0, 132, 134));
            canvas.FillRect({2, 2, 5, 3}, zendrik::MakeRgb(0, 150, 152));
            break;
        case Lamp::kSelected:
            VerticalGradient(canvas, glass, kAqua, kColDim);
            canvas.FillRect({3, 3, 4, 9}, Mix(kAqua, zendrik::MakeRgb(255, 255, 255), 0.4));
            break;
        case Lamp::kHeld:
            VerticalGradient(canvas, glass, zendrik::MakeRgb(255, 255, 255), kAqua);
            canvas.FrameRect(glass, kColBright);
            canvas.FillRect({2, 2, 5, 13}, Mix(kAqua, zendrik::MakeRgb(255, 255, 255), 0.6));
            break;
        case Lamp::kMidi:
            VerticalGradient(canvas, glass, Mix(kLime, zendrik::MakeRgb(255, 255, 255), 0.5),
                             zendrik::MakeRgb(0, 120, 0));
            canvas.FillRect({3, 3, 4, 9}, zendrik::MakeRgb(220, 255, 220));
            break;
    }
}

}  // namespace artwork
