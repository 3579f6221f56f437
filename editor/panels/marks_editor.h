// SPDX-License-Identifier: GPL-3.0-or-later
// The parts view's Marks-mode face: the zoom view with the markers, the
// overview strip that sets the zoom window, the slice envelope, the note-off
// fade and the two save buttons, with their mouse rules.
#pragma once

#include "editor/kit/canvas.h"
#include "editor/panel_context.h"
#include "platform/editor_window.h"

namespace zendrik {

class MarksEditor {
public:
    explicit MarksEditor(PanelContext& context) : context_(context) {}

    void DrawMarksPanel(Canvas& canvas);
    void DrawEnvelope(Canvas& canvas);
    void DrawFade(Canvas& canvas);
    void DrawOverview(Canvas& canvas);
    void DrawZoomView(Canvas& canvas);
    // The label band with every marker's label; toggles the line of marker m
    // (0: of every marker) by exclusive-or, so a second drawing removes it.
    void DrawMarkerLines(Canvas& canvas, int m);

    void SetAttackRelease(Canvas& canvas, int x, bool both);
    void SetFade(Canvas& canvas, int x);
    void DragZoom(Canvas& canvas, int x, int y);
    // Moves the marker nearest the sample under x; pickOnly only chooses the part to preview.
    void DragMarker(Canvas& canvas, int x, unsigned shift, bool pickOnly);

    // A press below the wave strip in Marks mode: every zone that holds the point acts.
    void MouseDown(Canvas& canvas, const platform::MouseEvent& event);
    void MouseMove(Canvas& canvas, const platform::MouseEvent& event);
    void MouseUp(Canvas& canvas);

private:
    void DrawSaveButton(Canvas& canvas, int image);
    int32_t WaveLength() const;

    PanelContext& context_;
};

}  // namespace zendrik
