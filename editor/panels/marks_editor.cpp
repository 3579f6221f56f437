// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/marks_editor.h"

#include <algorithm>
#include <cmath>

#include "editor/face/artwork.h"
#include "editor/file_dialog_note.h"
#include "editor/panels/parts_geometry.h"
#include "editor/panels/wave_strip.h"
#include "editor/shared_operations.h"
#include "engine/shared_field.h"
#include "persist/groove_library.h"
#include "persist/marks_file.h"

namespace zendrik {

namespace {

using platform::MouseEvent;

// Draws the Marks-mode controls and turns drags on them into changes of the shared record and of
// the zoom window. MouseDown finds the zone and sets the drag kind, MouseMove applies the edit
// that belongs to it, and MouseUp does the work left for the end, such as new zoom columns or the
// preview. The zoom window is kept as two fractions of the wave, from which samples and pixels are
// derived. Marker lines are drawn by exclusive-or, so each change of a marker must toggle its line
// off before the store and on after it.
constexpr int kZoomLeft = 200;  // the zoom view's and the overview's left edge
constexpr int kZoomBase = 157;  // the zoom view's base line
constexpr int kLastMarkerLabel = 16;

// The four save-button images: the two buttons, then each pressed.
constexpr int kSaveGrooveImage = 0;
constexpr int kSaveMarksImage = 1;
constexpr int kSaveGroovePressed = 2;
constexpr int kSaveMarksPressed = 3;
constexpr Point kSaveGrooveAt{0, 168};
constexpr Point kSaveMarksAt{95, 168};

// Both limits are outside the zone, so a press exactly on an edge does not count.
bool Inside(int v, int low, int high) { return low < v && v < high; }

}  // namespace

int32_t MarksEditor::WaveLength() const { return LoadShared(context_.record.waveLength); }

// The image number also picks the place: images 0 and 2 go to the left button, 1 and 3 to the
// right one.
void MarksEditor::DrawSaveButton(Canvas& canvas, int image) {
    const bool groove = image == kSaveGrooveImage || image == kSaveGroovePressed;
    context_.form.artwork().list(List::kSave).Draw(canvas, image, groove ? kSaveGrooveAt : kSaveMarksAt);
}

void MarksEditor::DrawMarksPanel(Canvas& canvas) {
    canvas.FillRect({0, parts::kStepTop, parts::kWidth, parts::kLengthBottom}, kBlack);
    context_.form.artwork().list(List::kEnvelope).Draw(canvas, 0, {0, 62});
    // Drawn pressed while its drag kind is set, so a repaint in the middle of the press keeps the
    // look.
    DrawSaveButton(canvas, context_.state.dragKind == DragKind::kSaveGroove ? kSaveGroovePressed : kSaveGrooveImage);
    DrawSaveButton(canvas, kSaveMarksImage);
    DrawEnvelope(canvas);
    DrawFade(canvas);
    DrawOverview(canvas);
    DrawZoomView(canvas);
}

// Attack and release each take up to 54 pixels from their own end: half of kMaxAttack puts the
// left corner at x 38 and the right one at 146.
void MarksEditor::DrawEnvelope(Canvas& canvas) {
    const int attack = LoadShared(context_.record.attack);
    const int release = LoadShared(context_.record.release);
    canvas.FillRect({11, 76, 174, 106}, kColDim);
    const Point shape[] = {
        {11, 105}, {11 + attack * 54 / kMaxAttack, 84}, {173 - release * 54 / kMaxAttack, 84}, {173, 105}};
    canvas.SetPen(kColBright);
    canvas.Polygon(shape, kColBright);
}

void MarksEditor::DrawFade(Canvas& canvas) {
    const int fade = LoadShared(context_.record.fade);
    canvas.FillRect({11, 127, 173, 157}, kColDim);
    const Point shape[] = {{11, 132}, {11 + fade * 161 / kMaxFade, 156}, {11, 156}};
    canvas.SetPen(kColBright);
    canvas.Polygon(shape, kColBright);
}

void MarksEditor::DrawOverview(Canvas& canvas) {
    const EditorState& state = context_.state;
    canvas.SetPen(kColBright);
    canvas.Rectangle({kZoomLeft, 175, 671, 183}, kColBarOdd);
    // With 470 columns, a window of 0.25 to 0.75 fills x 317 up to 552.
    canvas.FillRect({static_cast<int>(state.zoomStart * kZoomColumnCount + kZoomLeft), 175,
                     static_cast<int>(state.zoomEnd * kZoomColumnCount + kZoomLeft), 182},
                    kColBright);
    const int64_t length = WaveLength();
    if (length <= 0) return;  // no scale to place markers on
    const ImageList& labels = context_.form.artwork().list(List::kZoom);
    const int n = LoadShared(context_.record.partCount);
    const auto place = [&](int i) {
        // The product needs 64 bits: a marker at sample 5,000,000 times 470 is already past the
        // 32-bit range.
        return static_cast<int>(LoadShared(context_.record.markers[i]) * int64_t{kZoomColumnCount} / length);
    };
    for (int i = 0; i < n; ++i) labels.Draw(canvas, i, {place(i) + kZoomLeft, 176});
    // The end label sits six pixels further left than the others would, so it stays inside the
    // frame when the last marker is at the end of the wave.
    labels.Draw(canvas, kLastMarkerLabel, {place(n) + 194, 176});
}

void MarksEditor::DrawZoomView(Canvas& canvas) {
    canvas.SetPen(kColBright);
    canvas.Rectangle({kZoomLeft, 74, 671, 159}, kColDim);
    // Columns that got no sample (255, 0) draw a line across the whole view, and no further.
    Canvas view = canvas.Clipped({kZoomLeft, 74, 671, 159});
    view.SetPen(kColBright);
    view.MoveTo({kZoomLeft, kZoomBase});
    for (int k = 0; k < kZoomColumnCount; ++k) {
        const ZoomColumn column = context_.state.zoomColumns[static_cast<size_t>(k)];
        // One unbroken line runs through every column's lowest and highest value, which also joins
        // neighbouring columns without gaps.
        view.LineTo({kZoomLeft + 1 + k, kZoomBase - column.lowest});
        view.LineTo({kZoomLeft + 1 + k, kZoomBase - column.highest});
    }
    // The view has just been painted afresh with no marker lines on it, so this toggle makes all
    // of them appear.
    DrawMarkerLines(canvas, 0);
}

void MarksEditor::DrawMarkerLines(Canvas& canvas, int m) {
    canvas.SetPen(kColBright);
    // The label band is cleared and rebuilt on each call; only the lines below it are toggled.
    canvas.Rectangle({kZoomLeft, 62, 671, 75}, kBlack);
    const EditorState& state = context_.state;
    const int32_t length = WaveLength();
    // Samples per column: a wave of 47,000 samples with half of it in view gives 50, so a marker
    // 10,000 samples into the window falls on column 200.
    const auto span = static_cast<float>((length * state.zoomEnd - length * state.zoomStart) / kZoomColumnCount);
    if (!(span > 0.0f)) return;  // a wave of no length: no marker has a place
    const auto first = static_cast<int64_t>(length * state.zoomStart);
    const ImageList& labels = context_.form.artwork().list(List::kMarks);
    const int n = LoadShared(context_.record.partCount);
    canvas.SetPen(kColDim, PenMode::kXor);
    for (int i = 0; i <= n; ++i) {
        const double column = static_cast<double>(LoadShared(context_.record.markers[i]) - first) / span;
        if (!(column > -1.0 && column < kZoomColumnCount + 1)) continue;  // a truncates to 0..470
        const auto a = static_cast<int>(column);
        // Labels near either edge are held inside the frame: columns 0 and 1 use x 202, columns
        // from 464 on use 663.
        const int labelX = a >= 464 ? 663 : a > 1 ? a + kZoomLeft : 202;
        labels.Draw(canvas, i == n ? kLastMarkerLabel : i, {labelX, 65});
        // A line for column 469 would lie on the frame's right edge at x 670, so the last columns
        // get a label only.
        if ((m == 0 || m == i) && a < 469) canvas.Line({a + 201, 75}, {a + 201, 158});
    }
    canvas.SetPen(kColBright);
}

void MarksEditor::SetAttackRelease(Canvas& canvas, int x, bool both) {
    EffectProgram& r = context_.record;
    const int a = std::clamp(x - 11, 0, 163);
    // The left half sets the attack, the right half the release, mirrored: 20 pixels in from
    // either end give 162 before the limit to kMaxAttack. Neither value goes below 1.
    if (a <= 80) {
        const int attack = std::clamp(a * 1323 / 163, 1, kMaxAttack);
        StoreShared(r.attack, attack);
        if (both) StoreShared(r.release, attack);
    } else {
        const int release = std::clamp((163 - a) * 1323 / 163, 1, kMaxAttack);
        StoreShared(r.release, release);
        if (both) StoreShared(r.attack, release);
    }
    DrawEnvelope(canvas);
}

void MarksEditor::SetFade(Canvas& canvas, int x) {
    StoreShared(context_.record.fade, std::clamp(x - 11, 0, 161) * kMaxFade / 161);
    DrawFade(canvas);
}

void MarksEditor::DragZoom(Canvas& canvas, int x, int y) {
    EditorState& state = context_.state;
    const double centre = std::clamp(x - kZoomLeft, 0, kZoomColumnCount) / static_cast<double>(kZoomColumnCount);
    // Moving down widens the window and moving up narrows it: 47 pixels down turn a half width of
    // 0.25 into 0.35.
    double half =
        (state.zoomEnd - state.zoomStart) * 0.5 + (y - state.dragAnchor) / static_cast<double>(kZoomColumnCount);
    half = std::clamp(half, 0.01, 0.5);
    // At an end of the wave the window is shifted, not cut, so it keeps its width: centre 0.1 with
    // half width 0.35 becomes 0 to 0.7.
    if (centre - half < 0.0) {
        state.zoomStart = 0.0;
        state.zoomEnd = 2.0 * half;
    } else if (centre + half > 1.0) {
        state.zoomStart = 1.0 - 2.0 * half;
        state.zoomEnd = 1.0;
    } else {
        state.zoomStart = centre - half;
        state.zoomEnd = centre + half;
    }
    // The width already includes this movement, so the next call must measure from here or it
    // would count it twice.
    state.dragAnchor = y;
    DrawOverview(canvas);
}

void MarksEditor::DragMarker(Canvas& canvas, int x, unsigned shift, bool pickOnly) {
    EffectProgram& r = context_.record;
    EditorState& state = context_.state;
    const int n = LoadShared(r.partCount);
    const int32_t length = WaveLength();
    const int a = std::clamp(x - kZoomLeft, 0, kZoomColumnCount - 1);
    // The sample under x: column 235 of a window from 0.5 to 1 over 47,000 samples is 11,750 +
    // 23,500 = 35,250.
    const auto d = static_cast<int32_t>(a * (state.zoomEnd - state.zoomStart) * length / kZoomColumnCount +
                                        length * state.zoomStart);
    const auto marker = [&](int i) { return LoadShared(r.markers[i]); };
    // At or beyond the last marker, that marker is the nearest. The search runs afresh on each
    // call, so no marker is held from one move to the next.
    int i = n;
    if (d < marker(n)) {
        i = 0;
        while (i + 1 < n && marker(i + 1) <= d) ++i;
        // With markers at 1000 and 2000, sample 1600 picks the second, 1500 the first.
        if (int64_t{marker(i + 1)} - d < std::abs(int64_t{d} - marker(i))) ++i;  // a tie keeps i
    }
    // No part starts at the last marker and none ends at the first; in those cases previewPart
    // keeps its earlier value.
    if ((shift & platform::kLeftHeld) && i < n) {
        state.previewPart = static_cast<uint8_t>(i);  // the part that starts at the marker
    } else if ((shift & platform::kRightHeld) && i > 0) {
        state.previewPart = static_cast<uint8_t>(i - 1);  // the part that ends there
    }
    if (pickOnly) return;
    if (i > 0 && i < n) {
        // Strictly between its neighbours, so the markers stay in ascending order and no part
        // shrinks to nothing; any other position is ignored.
        if (marker(i - 1) < d && d < marker(i + 1)) {
            DrawMarkerLines(canvas, i);  // removes the old line
            StoreShared(r.markers[i], d);
            state.editedIndex = i;
            DrawMarkerLines(canvas, i);
        }
        return;
    }
    // The first or the last marker: the loop is divided evenly again.
    DrawMarkerLines(canvas, 0);
    // All lines were toggled off first because the reset moves the inner markers too; the last
    // call draws them at their new places.
    StoreShared(r.markers[i], d);
    state.editedIndex = i;
    ResetMarks(r, context_.host.displayTexts(), false);
    DrawMarkerLines(canvas, 0);
}

void MarksEditor::MouseDown(Canvas& canvas, const MouseEvent& event) {
    EditorState& state = context_.state;
    const int x = event.x;
    const int y = event.y;
    const bool left = event.button == platform::MouseButton::kLeft;
    if (Inside(x, 6, 179) && Inside(y, 62, 109)) {
        SetAttackRelease(canvas, x, event.shift & platform::kRightHeld);
        state.dragKind = DragKind::kAttackRelease;
    }
    if (Inside(x, 6, 177) && Inside(y, 113, 160)) {
        SetFade(canvas, x);
        state.dragKind = DragKind::kFade;
    }
    if (Inside(x, 0, 90) && Inside(y, 168, 183) && left) {
        DrawSaveButton(canvas, kSaveGroovePressed);
        // Set before the save, so that a paint while it runs shows the button pressed. The button
        // is released as soon as the save returns, while the kind stays until the mouse-up.
        state.dragKind = DragKind::kSaveGroove;
        if (CanChooseFiles(context_.form)) SaveGrooveFile(context_.engine, context_.host.displayTexts());
        DrawSaveButton(canvas, kSaveGrooveImage);
    }
    if (Inside(x, 95, 185) && Inside(y, 168, 183) && left) {
        DrawSaveButton(canvas, kSaveMarksPressed);
        SaveMarksFile(context_.engine, context_.host.displayTexts());
        state.dragKind = DragKind::kSaveMarks;
    }
    if (Inside(x, kZoomLeft, 670) && Inside(y, 160, 200)) {
        state.dragKind = DragKind::kZoom;
        // Anchored at the press itself, so the first DragZoom moves the centre without changing
        // the width.
        state.dragAnchor = y;
        DragZoom(canvas, x, y);
    }
    if (Inside(x, kZoomLeft, 670) && Inside(y, 62, 159)) {
        state.dragKind = DragKind::kMarker;
        context_.form.StopPreview();
        // The press only chooses the part to preview; the marker moves with the first MouseMove,
        // and the part plays on release.
        DragMarker(canvas, x, event.shift, true);
    }
}

void MarksEditor::MouseMove(Canvas& canvas, const MouseEvent& event) {
    switch (context_.state.dragKind) {
        case DragKind::kAttackRelease: SetAttackRelease(canvas, event.x, event.shift & platform::kRightHeld); break;
        case DragKind::kFade: SetFade(canvas, event.x); break;
        case DragKind::kZoom: DragZoom(canvas, event.x, event.y); break;
        case DragKind::kMarker:
            DragMarker(canvas, event.x, event.shift, false);
            context_.host.displayTexts().marksName = "Changed (unsaved)";
            break;
        default: break;
    }
}

void MarksEditor::MouseUp(Canvas& canvas) {
    EditorState& state = context_.state;
    switch (state.dragKind) {
        case DragKind::kSaveGroove: DrawSaveButton(canvas, kSaveGrooveImage); break;
        case DragKind::kSaveMarks: DrawSaveButton(canvas, kSaveMarksImage); break;
        case DragKind::kZoom:
            // DragZoom moved the window only, so the columns must be computed for it before the
            // view can draw them.
            context_.form.ComputeZoomColumns();
            DrawZoomView(canvas);
            break;
        case DragKind::kMarker:
            if (state.heldKey == -1) context_.form.StartPreview(state.previewPart);
            // Groove 0 is applied again after a marker drag; any other groove is left as it is.
            if (LoadShared(context_.record.grooveIndex) == 0)
                ApplyGroove(context_.engine, context_.host.displayTexts(), 0);
            DrawWaveStrip(context_, canvas);
            context_.form.ShowInfoLine();
            // The drag redrew markers in the zoom view only, so the overview's labels catch up
            // here.
            DrawOverview(canvas);
            break;
        default: break;
    }
}

}  // namespace zendrik
