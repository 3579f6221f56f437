// SPDX-License-Identifier: GPL-3.0-or-later
// The step editor's drawing: per step of the selected pattern a column with
// its part number, volume bar, direction arrow and pitch scale; below them
// the interval marks and the length lines.
#pragma once

#include "editor/kit/canvas.h"
#include "editor/panel_context.h"
#include "engine/loop_timing.h"

namespace zendrik {

class StepColumns {
public:
    explicit StepColumns(PanelContext& context) : context_(context) {}

    // Clears the step area and draws every column and the length lines.
    void RedrawSteps(Canvas& canvas);
    // One column, then the length lines.
    void RedrawStep(Canvas& canvas, int s);
    void DrawVolume(Canvas& canvas, int s);
    // The pitch scale with the lime tick where the part would fill its time
    // and the yellow tick where its audio ends.
    void DrawPitch(Canvas& canvas, int s);
    void DrawDirection(Canvas& canvas, int s);
    void DrawLengths(Canvas& canvas);
    // Which steps a drag from step s can reach; off clears them.
    void DrawIntervalMarks(Canvas& canvas, int s, bool on);

private:
    void DrawColumn(Canvas& canvas, int s);
    void DrawPitch(Canvas& canvas, int s, const LoopTiming& timing);
    const Pattern& pattern() const { return context_.record.pattern(context_.state.curPattern); }
    bool IsNote(int s) const;
    int UsedSteps() const;
    int X(int s) const;

    PanelContext& context_;
};

}  // namespace zendrik
