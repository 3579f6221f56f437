// SPDX-License-Identifier: GPL-3.0-or-later
// Where things lie in the parts view (PartsView coordinates): its width, the
// bands below the wave strip and the columns of the steps.
#pragma once

#include "editor/face/form_layout.h"

namespace zendrik::parts {

inline constexpr int kWidth = layout::kParts.width();  // W, 672
inline constexpr int kStripBottom = 58;                // the part preview's zone ends here
inline constexpr int kStepTop = 58;
inline constexpr int kIntervalTop = 180;
inline constexpr int kLengthTop = 183;
inline constexpr int kLengthBottom = 187;
// The playhead's marker above the ruler's labels, under the step it marks.
inline constexpr int kPlayheadTop = 199;
inline constexpr int kPlayheadBottom = 204;

// Where step s of `usedSteps` (2n) begins.
constexpr int StepX(int s, int usedSteps) { return s * kWidth / usedSteps; }

// A pixel position from a floating one, truncated toward zero. Positions far
// outside the panel (an endless natural length on a step of no time) are held
// just beyond it, so no conversion overflows and no line runs for billions of
// pixels; every position near the panel is kept exactly.
inline int PixelAt(double x) {
    constexpr double kFar = 4 * kWidth;
    if (!(x > -kFar)) return static_cast<int>(-kFar);
    if (x > kFar) return static_cast<int>(kFar);
    return static_cast<int>(x);
}

}  // namespace zendrik::parts
