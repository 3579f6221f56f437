// SPDX-License-Identifier: GPL-3.0-or-later
// What other panels ask of the parts view (and of its Marks-mode face), so
// that no panel includes another. The parts view implements it.
#pragma once

namespace zendrik {

class PartsViewCalls {
public:
    virtual ~PartsViewCalls() = default;
    // Clears the step area and draws every step column and the length lines.
    virtual void RedrawSteps() = 0;
    // The length lines of all notes.
    virtual void DrawLengths() = 0;
    // One note's pitch scale with its fit and natural-length ticks.
    virtual void DrawPitch(int s) = 0;
    // The loop strip: bar backgrounds, waveform, part borders and numbers.
    virtual void DrawWaveStrip() = 0;
    // The whole Marks-mode face below the wave strip.
    virtual void DrawMarksPanel() = 0;
};

}  // namespace zendrik
