// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/panels/control_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "editor/face/artwork.h"
#include "editor/shared_operations.h"
#include "engine/effect_program.h"
#include "engine/marker_cut.h"
#include "engine/numeric.h"
#include "engine/shared_field.h"
#include "persist/groove_library.h"

namespace zendrik {

namespace {

using platform::MouseButton;
using platform::MouseEvent;

// Turns mouse input on one painted panel into edits of the step interval, part count, bar count,
// tempo and tempo lock, and copies and pastes patterns. A press picks a DragKind from its
// position, MouseMove changes the value while the button is held, and MouseUp hands the kind to
// FinishEdit for the work that depends on it. The wheel changes a value and calls FinishEdit in
// one go. The drag's state lives in EditorState, except for the marker cut remembered at the
// press.
constexpr int kCellWidth = 13;
constexpr int kRow1End = 25;  // step interval, copy, paste
constexpr int kRow2End = 42;  // part count
constexpr int kRow3End = 62;  // bar count; below: tempo and lock
constexpr int kCopyLeft = 114;
constexpr int kPasteLeft = 148;
constexpr int kTempoRight = 58;  // x up to here is the tempo display
constexpr Rect kCopyFrame{114, 3, 143, 18};
constexpr Rect kPasteFrame{149, 3, 182, 18};
constexpr Point kLockAt{60, 64};
constexpr int kDigitsY = 66;
// The steps are 7 pixels except for 11 after the third digit, where the whole part of the tempo
// ends and its four decimals begin.
constexpr int kDigitX[] = {3, 10, 17, 28, 35, 42, 49};
constexpr int kDragNotch = 3;  // pixels the pointer moves past the anchor for one tempo step

// One pixel wider than a cell, so neighbouring frames share a border column: value 1 covers x
// 0..13 and value 2 covers 13..26.
Rect IntervalFrame(int v) { return {(v - 1) * kCellWidth, 3, v * kCellWidth + 1, 18}; }
Rect PartCountFrame(int n) { return {(n - 4) * kCellWidth, 27, (n - 4) * kCellWidth + 14, 42}; }
Rect BarsFrame(int b) { return {(b - 1) * kCellWidth, 45, b * kCellWidth + 1, 60}; }

// The tempo change per notch follows the digit under the pointer.
float TempoStepAt(int x) {
    // The two formulas allow for the gap after the third digit. At x = 10, k is 8 / 7 = 1 and the
    // step is 10; at x = 28, k is 22 / 7 = 3 and the step is 0.1.
    const int k = x < 23 ? (x - 2) / 7 : (x - 6) / 7;
    return static_cast<float>(100.0 / std::pow(10.0, k));
}

// Clamping lets a drag leave the panel: x = 40 is cell 3, x = -5 stays at cell 0, and anything far
// to the right stays at lastCell.
int CellAt(int x, int lastCell) { return std::clamp(x / kCellWidth, 0, lastCell); }

}  // namespace

ControlPanel::ControlPanel(PanelContext& context) : Panel(PlaceOf(PanelId::kControls)), context_(context) {}

void ControlPanel::Paint(Canvas& c) {
    const EffectProgram& record = context_.record;
    c.FrameRect(IntervalFrame(context_.state.stepInterval), kColBright);
    c.FrameRect(PartCountFrame(LoadShared(record.partCount)), kColBright);
    c.FrameRect(BarsFrame(LoadShared(record.bars)), kColBright);
    c.FrameRect(kCopyFrame, kColBright);
    c.FrameRect(kPasteFrame, kColBright);
    DrawLock(c);
    DrawTempo(c);
}

void ControlPanel::RefreshFromEngine(uint32_t requests) {
    // The tempo is the only value this panel redraws on request.
    if (requests & kRefreshTempo) DrawTempo();
}

void ControlPanel::DrawTempo() {
    Canvas c = canvas();
    DrawTempo(c);
}

void ControlPanel::DrawTempo(Canvas& c) {
    // Truncated, never rounded: 120.1 stored as a float shows 120.0999.
    const int32_t v = TruncToInt32(static_cast<double>(LoadShared(context_.record.tempo)) * 10000.0);
    // Splits tempo × 10000 into three whole digits and four decimals: 120.5 is 1205000 and shows 1
    // 2 0 5 0 0 0. Leading zeros are drawn too.
    const int digits[] = {
        v / 1000000, (v % 1000000) / 100000, (v % 100000) / 10000, (v % 10000) / 1000, (v % 1000) / 100, (v % 100) / 10,
        v % 10};
    const ImageList& images = context_.form.artwork().list(List::kTempoDigits);
    for (int i = 0; i < 7; ++i) images.Draw(c, digits[i], {kDigitX[i], kDigitsY});
}

void ControlPanel::DrawLock(Canvas& c) {
    context_.form.artwork().list(List::kLock).Draw(c, LoadShared(context_.record.tempoLock) != 0 ? 1 : 0, kLockAt);
}

void ControlPanel::MouseDown(const MouseEvent& e) {
    // Comes before the button test, so a press of any button ends a preview.
    context_.form.StopPreview();
    if (e.button != MouseButton::kLeft) return;
    EditorState& state = context_.state;
    if (e.y < kRow1End) {
        if (e.x < kCopyLeft) {
            state.dragKind = DragKind::kStepInterval;
        } else if (e.x < kPasteLeft) {
            state.dragKind = DragKind::kCopy;
            CopyPattern();
        } else {
            state.dragKind = DragKind::kPaste;
            PastePattern();
        }
    } else if (e.y < kRow2End) {
        state.dragKind = DragKind::kPartCount;
        // Must come before the MouseMove at the end, which may already change the part count and
        // needs the cut as it was.
        TakeCutAtPress();
    } else if (e.y < kRow3End) {
        state.dragKind = DragKind::kBarCount;
    } else if (e.x > kTempoRight) {
        FlipTempoLock();
    } else if (LoadShared(context_.record.tempoLock) != 0) {
        return;  // the host's tempo rules: no drag, not even the move below
    } else {
        StartTempoDrag(e);
    }
    // Treating the press as a first move makes a plain click on a cell choose it. For the tempo
    // the anchor equals e.y, so this only redraws.
    MouseMove(e);
}

void ControlPanel::FlipTempoLock() {
    StoreShared(context_.record.tempoLock, LoadShared(context_.record.tempoLock) != 0 ? int32_t{0} : int32_t{1});
    Canvas c = canvas();
    DrawLock(c);
    // Follows the store of the new lock state and precedes the drawing, since it can replace the
    // record's tempo.
    context_.form.TakeHostTempo();
    DrawTempo(c);
}

void ControlPanel::StartTempoDrag(const MouseEvent& e) {
    context_.state.dragKind = DragKind::kTempo;
    context_.state.dragAnchor = e.y;
    context_.state.tempoStep = TempoStepAt(e.x);
}

void ControlPanel::MouseMove(const MouseEvent& e) {
    switch (context_.state.dragKind) {
        case DragKind::kTempo: DragTempo(e.y); break;
        case DragKind::kBarCount:
        case DragKind::kPartCount:
        case DragKind::kStepInterval: DragCell(e.x); break;
        default: break;
    }
}

// At most one step up and one down per move, however far the pointer went; up raises.
void ControlPanel::DragTempo(int y) {
    EditorState& state = context_.state;
    float& tempo = context_.record.tempo;
    // With the anchor at 100, 97 does nothing and 96 raises the tempo by one step. The anchor then
    // moves to 96, so the next step up needs y to reach 92.
    if (y < state.dragAnchor - kDragNotch) {
        StoreShared(tempo, std::min(LoadShared(tempo) + state.tempoStep, kEditorMaxTempo));
        state.dragAnchor = y;
    }
    if (y > state.dragAnchor + kDragNotch) {
        StoreShared(tempo, std::max(LoadShared(tempo) - state.tempoStep, kEditorMinTempo));
        state.dragAnchor = y;
    }
    DrawTempo();
}

// The value is stored as soon as the pointer reaches another cell; the work that
// depends on it waits for the mouse-up.
void ControlPanel::DragCell(int x) {
    EffectProgram& record = context_.record;
    switch (context_.state.dragKind) {
        case DragKind::kBarCount: {
            // Cells count from 0 and bars from 1: x = 30 lies in cell 2, which means 3 bars.
            const int32_t bars = CellAt(x, 8) + 1;
            // Moves within the current cell end here, without a store or a repaint.
            if (bars == LoadShared(record.bars)) return;
            StoreShared(record.bars, bars);
            break;
        }
        case DragKind::kPartCount: {
            const int32_t parts = CellAt(x, 12) + kMinParts;
            if (parts == LoadShared(record.partCount)) return;
            SetPartCount(parts);
            break;
        }
        default: {
            const auto interval = static_cast<uint8_t>(CellAt(x, 7) + 1);
            if (interval == context_.state.stepInterval) return;
            context_.state.stepInterval = interval;
            break;
        }
    }
    // The whole panel is repainted so that the background wipes out the frame around the old
    // value.
    context_.form.RepaintPanel(PanelId::kControls);
}

void ControlPanel::MouseUp(const MouseEvent& e) {
    if (e.button != MouseButton::kLeft) return;
    FinishEdit(context_.state.dragKind);
    // Cleared only after FinishEdit has received the kind; until then MouseWheel ignores turns.
    context_.state.dragKind = DragKind::kNone;
}

void ControlPanel::FinishEdit(DragKind kind) {
    EditorState& state = context_.state;
    // Read once, because a changed bar count and a changed part count both apply the same groove
    // again.
    const auto groove = static_cast<int8_t>(LoadShared(context_.record.grooveIndex));
    switch (kind) {
        case DragKind::kBarCount:
            ApplyGroove(context_.engine, context_.host.displayTexts(), groove);
            context_.form.RepaintAll();
            break;
        case DragKind::kPartCount:
            // Patterns are cleaned first, so that the groove and the repaint work on steps that
            // fit the new part count.
            CleanPatternsForPartCount();
            ApplyGroove(context_.engine, context_.host.displayTexts(), groove);
            context_.form.RepaintAll();
            break;
        case DragKind::kTempo:
            context_.engine.ComputeLoopTiming();
            // In marks mode the parts view's lengths and steps are not redrawn; the loop timing is
            // computed in either case.
            if (state.editMode != kMarksMode) {
                context_.form.partsView().DrawLengths();
                context_.form.partsView().RedrawSteps();
            }
            break;
        case DragKind::kCopy:
        case DragKind::kPaste: {
            Canvas c = canvas();
            Paint(c);  // the bright frames replace the aqua press frames
            break;
        }
        default: break;
    }
}

void ControlPanel::MouseWheel(const platform::WheelEvent& e) {
    // A turn during a drag would change a value whose anchor or marker cut was taken at the press.
    if (e.sideways || context_.state.dragKind != DragKind::kNone) return;
    // The sign is turned round: one positive notch lowers a value by 1.
    const int delta = -e.notches;
    if (e.y < kRow1End) {
        // Copy and paste share this row, and the wheel does nothing over them.
        if (e.x < kCopyLeft) TurnCell(DragKind::kStepInterval, delta);
    } else if (e.y < kRow2End) {
        TurnCell(DragKind::kPartCount, delta);
    } else if (e.y < kRow3End) {
        TurnCell(DragKind::kBarCount, delta);
    } else if (e.x <= kTempoRight && LoadShared(context_.record.tempoLock) == 0) {
        TurnTempo(e.x, delta);
    }
}

void ControlPanel::TurnCell(DragKind kind, int delta) {
    EffectProgram& record = context_.record;
    switch (kind) {
        case DragKind::kBarCount:
            StoreShared(record.bars, std::clamp(LoadShared(record.bars) + delta, kMinBars, kMaxBars));
            break;
        case DragKind::kPartCount:
            StoreShared(record.partCount, std::clamp(LoadShared(record.partCount) + delta, kMinParts, kMaxParts));
            break;
        default:
            // The sum is an int and is clamped before the cast, so 1 - 1 becomes 1 and cannot wrap
            // round in the byte.
            context_.state.stepInterval = static_cast<uint8_t>(std::clamp(context_.state.stepInterval + delta, 1, 8));
            break;
    }
    context_.form.RepaintPanel(PanelId::kControls);
    // No mouse-up follows a wheel turn, so the dependent work runs now, even when the value was
    // already at its limit.
    FinishEdit(kind);
}

void ControlPanel::TurnTempo(int x, int delta) {
    float& tempo = context_.record.tempo;
    // Every notch counts here, unlike in a drag: at x = 10 a delta of -2 takes 20 off the tempo,
    // within the editor's limits.
    const float step = TempoStepAt(x) * static_cast<float>(delta);
    StoreShared(tempo, std::clamp(LoadShared(tempo) + step, kEditorMinTempo, kEditorMaxTempo));
    DrawTempo();
    FinishEdit(DragKind::kTempo);
}

void ControlPanel::TakeCutAtPress() {
    const EffectProgram& record = context_.record;
    for (int i = 0; i < kMarkerCount; ++i) cutAtPress_[i] = LoadShared(record.markers[i]);
    // Kept beside the markers because CutWave needs the part count they belong to.
    partsAtPress_ = LoadShared(record.partCount);
}

// The markers follow from the cut at the press, not from the counts passed on the
// way: a drag from 8 parts to 12 keeps what a release at 12 would keep.
void ControlPanel::SetPartCount(int32_t parts) {
    EffectProgram& record = context_.record;
    int32_t markers[kMarkerCount];
    // CutWave works on a local copy, so the cut from the press stays intact for the next cell the
    // drag reaches.
    std::copy(std::begin(cutAtPress_), std::end(cutAtPress_), markers);
    CutWave(markers, partsAtPress_, parts, LoadShared(record.waveLength));
    StoreSharedArray(record.markers, markers);
    StoreShared(record.partCount, parts);
}

// Every pattern's last note ends by step 2n, and no step names a part above n.
void ControlPanel::CleanPatternsForPartCount() {
    EffectProgram& record = context_.record;
    const int n = LoadShared(record.partCount);
    const int used = UsedSteps(record);
    for (int p = 0; p < kPatternCount; ++p) {
        Pattern& pattern = record.pattern(p);
        // LastNoteAtOrBefore gives a negative index when there is no such note, and then there is
        // no length to clamp.
        if (const int last = LastNoteAtOrBefore(pattern, used - 1); last >= 0) ClampLength(record, p, last);
        for (int s = 0; s < used; ++s) {
            // With n = 8 a step naming part 12 becomes 8. Steps from used onwards are left as they
            // are.
            if (LoadShared(pattern.steps[s]) > n) StoreShared(pattern.steps[s], static_cast<uint8_t>(n));
        }
    }
}

void ControlPanel::CopyPattern() {
    const Pattern& pattern = context_.record.pattern(context_.state.curPattern);
    CopyBuffer& copy = context_.state.copyBuffer;
    // Copies all kStepCount steps, not just those in use, and by value, so later edits to the
    // pattern leave the buffer alone.
    for (int s = 0; s < kStepCount; ++s) {
        copy.steps[s] = LoadShared(pattern.steps[s]);
        copy.lengths[s] = LoadShared(pattern.lengths[s]);
        copy.pitches[s] = LoadShared(pattern.pitches[s]);
        copy.volumes[s] = LoadShared(pattern.volumes[s]);
    }
    canvas().FrameRect(kCopyFrame, kAqua);
}

// The scratch amount stays the key's own.
void ControlPanel::PastePattern() {
    Pattern& pattern = context_.record.pattern(context_.state.curPattern);
    const CopyBuffer& copy = context_.state.copyBuffer;
    StoreSharedArray(pattern.steps, copy.steps);
    StoreSharedArray(pattern.lengths, copy.lengths);
    StoreSharedArray(pattern.pitches, copy.pitches);
    StoreSharedArray(pattern.volumes, copy.volumes);
    canvas().FrameRect(kPasteFrame, kAqua);
    // FinishEdit only repaints this panel after a paste, so the new steps are shown from here.
    if (context_.state.editMode != kMarksMode) context_.form.partsView().RedrawSteps();
}

}  // namespace zendrik
