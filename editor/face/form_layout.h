// SPDX-License-Identifier: GPL-3.0-or-later
// Where the form's components lie, in client coordinates.
#pragma once

#include "editor/kit/geometry.h"

namespace zendrik::layout {

// The form's client area. The background artwork covers all but its last
// rows, and the host is told one row less than the artwork (both formats, as
// the editor has always reported itself).
inline constexpr int kFormWidth = 794;
inline constexpr int kFormHeight = 422;
inline constexpr int kBackgroundWidth = 794;
inline constexpr int kBackgroundHeight = 418;
inline constexpr int kReportedHeight = 417;

inline constexpr Rect kGrooves = RectAt(107, 11, 179, 8);
inline constexpr Rect kScratch = RectAt(602, 17, 161, 20);
inline constexpr Rect kParts = RectAt(79, 37, 672, 220);
inline constexpr Rect kLeftButtons = RectAt(14, 87, 44, 148);
inline constexpr Rect kPresetList = RectAt(72, 95, 686, 129);
inline constexpr Rect kPresetBar = RectAt(156, 259, 224, 17);
inline constexpr Rect kDownButtons = RectAt(14, 277, 113, 82);
inline constexpr Rect kChooser = RectAt(377, 278, 391, 106);
inline constexpr Rect kControls = RectAt(183, 284, 182, 81);

// The info line's label: its width follows its text.
inline constexpr Point kInfoLineAt{8, 399};
inline constexpr int kInfoLineMinWidth = 101;
inline constexpr int kInfoLineHeight = 14;

}  // namespace zendrik::layout
