// SPDX-License-Identifier: GPL-3.0-or-later
#include "background.h"

#include <string>

#include "editor/face/form_layout.h"
#include "editor/face/keyboard_layout.h"
#include "elements.h"
#include "pixel_font.h"
#include "sheet.h"

namespace artwork {

namespace {

namespace layout = zendrik::layout;
namespace keyboard = zendrik::keyboard;
using zendrik::kAqua;
using zendrik::kBlack;
using zendrik::kColBright;
using zendrik::kColDim;
using zendrik::RectAt;

// Paints the resting face of the instrument into one opaque image. DrawBackground makes a sheet at
// the fonts' scale and passes its canvas through one painter per region. The plate must come first
// because it covers the whole area; the other painters lay their wells, buttons and captions over
// it. Most positions are offsets from the layout rectangles, and the keys and lamps come from the
// keyboard tables. Where a shared element draws from its own origin, the painter hands it a
// sub-canvas taken with Area. The painters share no state but the pixels already on the canvas.
void Plate(Canvas& c) {
    VerticalGradient(c, {0, 0, layout::kBackgroundWidth, layout::kBackgroundHeight}, zendrik::MakeRgb(0, 30, 33),
                     zendrik::MakeRgb(0, 12, 14));
    // Fine horizontal brushing gives the plate a surface.
    for (int y = 1; y < layout::kBackgroundHeight; y += 3) {
        // Each row of the gradient has one colour, so the pixel at x 0 stands for the whole row.
        // This has to run before the frames below: once the black frame is drawn, x 0 is black and
        // the brushed rows would turn black too.
        c.FillRect({0, y, layout::kBackgroundWidth, y + 1}, Mix(c.PixelAt({0, y}), kBlack, 0.12));
    }
    c.FrameRect({0, 0, layout::kBackgroundWidth, layout::kBackgroundHeight}, kBlack);
    c.FrameRect({1, 1, layout::kBackgroundWidth - 1, layout::kBackgroundHeight - 1}, kColDim);
}

// A dark well around a panel: the panel's own area stays black.
void Well(Canvas& c, const Rect& inner) {
    // Two pixels of margin on each side: Sunken puts its one-pixel rim on the outer one, and the
    // inner one stays black between rim and panel.
    const Rect outer = {inner.left - 2, inner.top - 2, inner.right + 2, inner.bottom + 2};
    Sunken(c, outer, kBlack, kColDim, shade::kEdge);
    c.FillRect(inner, kBlack);
}

void Caption(Canvas& c, Fonts& f, Point leftTop, std::string_view text) {
    TextAt(c, f.small(), leftTop, text, shade::kCaption);
}

void Logo(Canvas& c, Fonts& f) {
    const std::string_view name = "ZENDRIK";
    // SpacedWidth leaves out the gap after the last letter, so halving it centres the visible
    // letters. Name and motto both centre on x 392.
    const int width = SpacedWidth(f.logo(), name, 3);
    const int x = 392 - width / 2;
    // The shadow lies one pixel right and down, and goes first so that the letters cover it.
    SpacedText(c, f.logo(), {x + 1, 9}, name, 3, shade::kEdge);  // shadow
    SpacedText(c, f.logo(), {x, 8}, name, 3, kColBright);
    // The upper half of the letters catches the light.
    Canvas top = c.Clipped({x, 0, x + width + 2, 16});
    // Same text at the same place as the line before, but clipped above y 16, so rows 8 to 15 turn
    // aqua and the rest keeps kColBright. Move both calls together or the two halves of the
    // letters no longer meet.
    SpacedText(top, f.logo(), {x, 8}, name, 3, kAqua);
    const std::string_view motto = "BEAT  SLICER";
    const int mottoWidth = SpacedWidth(f.small(), motto, 2);
    SpacedText(c, f.small(), {392 - mottoWidth / 2, 30}, motto, 2, shade::kCaption);
}

void GrooveStrip(Canvas& c, Fonts& f) {
    const Rect g = layout::kGrooves;
    TextEndingAt(c, f.label(), {g.left - 5, g.top + 1}, "GROOVE", kColBright);
    // The drop-down: the name box and its arrow (press zone up to x 50 of the strip).
    Sunken(c, {g.left - 2, g.top - 2, g.left + 37, g.bottom + 2}, kBlack, kColDim, shade::kEdge);
    // Covers x 38 .. 49 of the strip, so its right edge ends where the press zone does.
    Raised(c, {g.left + 38, g.top - 2, g.left + 50, g.bottom + 2}, shade::kFace, kColDim, shade::kEdge);
    // A triangle pointing down: five pixels across at the top, its tip three rows lower.
    const Point arrow[] = {{g.left + 41, g.top + 2}, {g.left + 46, g.top + 2}, {g.left + 44, g.top + 5}};
    c.SetPen(kColBright);
    c.Polygon(arrow, kColBright);
    TextAt(c, f.small(), {g.left + 55, g.top + 1}, "STRENGTH", shade::kCaption);
    // The strength bar: x 98 .. 175, y 2 .. 4 of the strip.
    Sunken(c, {g.left + 96, g.top, g.left + 178, g.top + 7}, kBlack, kColDim, shade::kEdge);
    // Lies two pixels inside the groove on each side, leaving the rim and a black line around it.
    c.FillRect({g.left + 98, g.top + 2, g.left + 176, g.top + 5}, kColDim);
}

void ScratchStrip(Canvas& c, Fonts& f) {
    const Rect s = layout::kScratch;
    TextEndingAt(c, f.label(), {s.left + 10, s.top + 6}, "SCRATCH", kColBright);
    // The track: x 16 .. 143, y 7 .. 10 of the strip, with a scale of eighths.
    Sunken(c, {s.left + 14, s.top + 5, s.left + 146, s.top + 13}, kBlack, kColDim, shade::kEdge);
    // 128 pixels long, which makes each eighth of the scale exactly 16 pixels.
    c.FillRect({s.left + 16, s.top + 7, s.left + 144, s.top + 11}, kColDim);
    for (int i = 0; i <= 8; ++i) {
        // The ninth tick would fall at x 16 + 128 = 144, one past the end of the track, so it is
        // pulled back to 143, the track's last pixel. Ticks 0, 4 and 8 are four rows tall, the
        // others two.
        const int x = s.left + 16 + i * 16 - (i == 8 ? 1 : 0);
        c.FillRect({x, s.top + 14, x + 1, s.top + (i % 4 == 0 ? 18 : 16)}, shade::kCaption);
    }
}

void PartsView(Canvas& c, Fonts& f) {
    Well(c, layout::kParts);
    // Stands above the column that ModeButtons fills, so it is placed from kLeftButtons and not
    // from the parts panel.
    Caption(c, f, {layout::kLeftButtons.left + 1, layout::kLeftButtons.top - 11}, "EDIT MODE");
}

void ModeButtons(Canvas& c, Fonts& f) {
    const Rect p = layout::kLeftButtons;
    // Offsets from the top of kLeftButtons. The first three buttons are 36 apart; the fourth
    // leaves a wider gap, and the dividing line at 112 runs through it.
    const struct {
        int y;
        const char* label;
    } buttons[] = {{0, "PARTS"}, {36, "VOLUME"}, {72, "PITCH"}, {127, "MARKS"}};
    for (const auto& b : buttons) {
        // ModeButton draws at (0, 0) with a fixed size of 41 × 17, so each button gets its own
        // area of just that size.
        Canvas cell = c.Area(RectAt(p.left, p.top + b.y, 41, 17));
        ModeButton(cell, f, b.label, Look::kResting);
    }
    // The marks editor sits apart from the three step modes.
    c.FillRect({p.left + 2, p.top + 112, p.left + 39, p.top + 113}, kColDim);
}

void PatternButtons(Canvas& c, Fonts& f) {
    const Rect p = layout::kDownButtons;
    Caption(c, f, {p.left + 1, p.top - 10}, "PATTERN");
    Canvas every = c.Area(RectAt(p.left, p.top, 41, 17));
    ModeButton(every, f, "EVERY", Look::kResting);
    Caption(c, f, {p.left + 46, p.top + 6}, "INTERVAL");
    // The three resting buttons have the same 62 × 15 size as the pressed ones that DownButtons in
    // lists.cpp draws. Change the size in both places, or a pressed image will not cover its
    // resting button.
    PushButton(c, f, RectAt(p.left + 8, p.top + 22, 62, 15), "RESET", false);
    PushButton(c, f, RectAt(p.left + 24, p.top + 44, 62, 15), "PITCH RESET", false);
    PushButton(c, f, RectAt(p.left + 51, p.top + 66, 62, 15), "LENGTH RESET", false);
}

// One row of 13-pixel cells: cell k spans x 13k .. 13k + 12; the frame of a
// chosen cell lies on the gaps around it.
void CellRow(Canvas& c, Fonts& f, int top, int bottom, int first, int count) {
    for (int k = 0; k < count; ++k) {
        // Cell 0 fills x 1 .. 12 and cell 1 fills 14 .. 25, which leaves column 13 free between
        // them for the frame.
        const Rect cell = {13 * k + 1, top, 13 * k + 13, bottom};
        Raised(c, cell, shade::kFace, kColDim, shade::kEdge);
        CentredText(c, f.label(), cell, std::to_string(first + k), kColBright);
    }
}

void ControlPanel(Canvas& form, Fonts& f) {
    const Rect p = layout::kControls;
    // Two canvases are in use from here: `form` has the origin of the whole face and takes the
    // captions outside the panel, while `c` starts at the panel's corner and takes everything
    // inside it.
    Canvas c = form.Area(p);
    // Row captions to the left of the panel.
    TextEndingAt(form, f.small(), {p.left - 4, p.top + 8}, "STEP", shade::kCaption);
    TextEndingAt(form, f.small(), {p.left - 4, p.top + 31}, "PARTS", shade::kCaption);
    TextEndingAt(form, f.small(), {p.left - 4, p.top + 49}, "BARS", shade::kCaption);
    TextEndingAt(form, f.small(), {p.left - 4, p.top + 68}, "TEMPO", shade::kCaption);
    CellRow(c, f, 4, 17, 1, 8);    // step interval 1..8
    CellRow(c, f, 28, 41, 4, 13);  // part count 4..16
    CellRow(c, f, 46, 59, 1, 9);   // bar count 1..9
    PushButton(c, f, {114, 3, 143, 18}, "COPY", false);
    PushButton(c, f, {149, 3, 182, 18}, "PASTE", false);
    // Tempo: hundreds, tens, units, the point, four decimals.
    Sunken(c, {0, 63, 58, 77}, kBlack, kColDim, shade::kEdge);
    // Each digit is 7 wide. The step from 17 to 28 is 11 instead of 7, which frees x 24 .. 27 for
    // the decimal point.
    for (const int x : {3, 10, 17, 28, 35, 42, 49}) {
        Canvas digit = c.Area(RectAt(x, 66, 7, 9));
        // With -1 the segments are all drawn unlit, so the face shows empty digit places.
        SevenSegmentDigit(digit, -1);
    }
    // The point, two pixels square, on the bottom two rows of the digits (y 66 .. 74).
    c.FillRect({25, 73, 27, 75}, kAqua);
    TextAt(c, f.small(), {91, 67}, "LOCK TO HOST", shade::kCaption);
}

void PresetBar(Canvas& c, Fonts& f) {
    const Rect p = layout::kPresetBar;
    const struct {
        int x;
        const char* label;
    } labels[] = {{0, "PRESETS"}, {70, "LOADWAVE"}, {152, "FIXWAVE"}};
    for (const auto& l : labels) {
        Canvas cell = c.Area(RectAt(p.left + l.x, p.top, 68, 13));
        // Here the face carries the lit look and the image list the resting one, the reverse of
        // the mode buttons. PresetLabels in lists.cpp has to keep to the other look.
        PresetLabel(cell, f, l.label, Look::kLit);
    }
}

// Leaves the left column and top row of the hit zone unpainted, so a thin line of what lies behind
// separates the key from its neighbour. The bevels go over the gradient, which must therefore come
// first.
void WhiteKey(Canvas& c, const Rect& hit) {
    const Rect face = {hit.left + 1, hit.top + 1, hit.right, hit.bottom};
    VerticalGradient(c, face, shade::kKeyTop, shade::kKeyBottom);
    c.FillRect({face.left, face.top, face.left + 1, face.bottom}, Mix(shade::kKeyTop, kColBright, 0.5));
    c.FillRect({face.right - 1, face.top, face.right, face.bottom}, Mix(shade::kKeyTop, kColDim, 0.5));
    // A darker lip of three rows; the next line takes over the last of them, so two stay visible.
    c.FillRect({face.left, face.bottom - 3, face.right, face.bottom}, Mix(shade::kKeyBottom, kColDim, 0.45));
    c.FillRect({face.left, face.bottom - 1, face.right, face.bottom}, kColDim);
}

// Uses the same inset as WhiteKey. The shadow is drawn first and reaches one pixel beyond the hit
// zone to the right and below, so the white keys under it must already be on the canvas.
void BlackKey(Canvas& c, const Rect& hit) {
    const Rect face = {hit.left + 1, hit.top + 1, hit.right, hit.bottom};
    c.FillRect(face.moved(1, 1), shade::kEdge);  // its shadow on the white keys
    VerticalGradient(c, face, zendrik::MakeRgb(0, 44, 46), zendrik::MakeRgb(0, 14, 16));
    c.FillRect({face.left, face.top, face.left + 1, face.bottom}, kColDim);
    c.FillRect({face.left, face.bottom - 4, face.right, face.bottom}, zendrik::MakeRgb(0, 60, 62));
    c.FillRect({face.left, face.bottom - 1, face.right, face.bottom}, kBlack);
}

void Keyboard(Canvas& form, Fonts& f) {
    const Rect p = layout::kChooser;
    Canvas c = form.Area(p);
    // Runs backwards so that keys with a lower order land on top. This relies on the black keys
    // coming before the white ones they overlap in kKeys; painted forwards, the white keys would
    // cover them.
    for (int order = 31; order >= 0; --order) {
        const auto& entry = keyboard::kKeys[order];
        keyboard::IsBlack(order) ? BlackKey(c, entry.hit) : WhiteKey(c, entry.hit);
    }
    // A second pass, after all the keys, so that no key is painted over a lamp.
    for (int order = 0; order < 32; ++order) {
        Canvas lamp = c.Area(RectAt(keyboard::LampAt(order).x, keyboard::LampAt(order).y, 7, 15));
        KeyLamp(lamp, Lamp::kUnlit);
    }
    // Octave names on the C keys, under their lamps.
    for (const auto& [order, name] : {std::pair{13, "C1"}, std::pair{20, "C2"}, std::pair{27, "C3"}}) {
        // The order in each pair must be that of a key in kKeys; the name is placed from that
        // key's own hit zone and follows it if the table changes.
        const Rect& hit = keyboard::kKeys[order].hit;
        DrawPixelText(c, {hit.left + 8, hit.bottom - 8}, name, kColDim);
    }
    // Drawn on `form` because it sits above the panel, outside the area of `c`.
    TextEndingAt(form, f.small(), {p.right - 2, p.top - 14}, "CLICK A KEY TO EDIT IT, AGAIN TO HOLD IT",
                 shade::kCaption);
}

void InfoStrip(Canvas& c) {
    // The strip hangs from the info line's position: a dividing row three pixels above it, then a
    // dark field that stops three rows short of the bottom, clear of the plate's double border.
    const int top = layout::kInfoLineAt.y - 3;
    c.FillRect({4, top, layout::kBackgroundWidth - 4, top + 1}, kColDim);
    c.FillRect({4, top + 1, layout::kBackgroundWidth - 4, layout::kBackgroundHeight - 3}, zendrik::MakeRgb(0, 8, 10));
}

}  // namespace

zendrik::Image DrawBackground(Fonts& fonts) {
    // Width and height are logical pixels; the sheet takes the same scale as the fonts, so
    // lettering and shapes grow together.
    Sheet sheet(layout::kBackgroundWidth, layout::kBackgroundHeight, kBlack, fonts.scale());
    Canvas& c = sheet.canvas();
    Plate(c);
    Logo(c, fonts);
    GrooveStrip(c, fonts);
    ScratchStrip(c, fonts);
    PartsView(c, fonts);
    ModeButtons(c, fonts);
    PatternButtons(c, fonts);
    ControlPanel(c, fonts);
    PresetBar(c, fonts);
    Keyboard(c, fonts);
    InfoStrip(c);
    return sheet.Opaque();
}

}  // namespace artwork
