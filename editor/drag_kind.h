// SPDX-License-Identifier: GPL-3.0-or-later
// What the pressed mouse button is doing: set by a mouse-down, acted on by
// the moves, cleared by the panel's mouse-up. The step kinds equal the edit
// modes, so a step drag starts with the mode's code and may switch while it runs.
#pragma once

namespace zendrik {

enum class DragKind : int {
    kNone = -1,
    kBarCount = 0,
    kPartCount = 1,
    kTempo = 2,
    kScratch = 3,
    kAttackRelease = 4,
    kFade = 5,
    kSaveGroove = 6,
    kSaveMarks = 7,
    kZoom = 9,
    kMarker = 10,
    kStepInterval = 11,
    kPartPreview = 12,
    kCopy = 13,
    kPaste = 14,
    kReset = 16,
    kPitchReset = 17,
    kLengthReset = 18,
    kStepLength = 19,
    kStepPart = 20,
    kStepPitch = 21,
    kStepVolume = 22,
    kGrooveChoice = 26,
    kGrooveStrength = 27,
};

}  // namespace zendrik
