// SPDX-License-Identifier: GPL-3.0-or-later
// Markers that cut the loop: markers 0 to n increase strictly and lie within
// the wave, so that every part has a length and a saved record reopens with
// exactly its markers. Every path that sets markers keeps them so.
#pragma once

#include "engine/effect_program.h"

namespace zendrik {

// [any] The number of parts that the markers cut in order from marker 0: the
// longest run of strictly increasing markers within 0..length (0 when marker 0
// already lies outside).
int PartsCutInOrder(const int32_t (&markers)[kMarkerCount], int32_t length);

// [any] Makes markers 0..parts a cut of a wave of `length` frames (at least
// kMaxParts). When they all cut it in order they stay. Otherwise markers up to
// `keptParts` stay as far as they cut it in order, and the parts after them
// share what the wave has left evenly; when that is less than a frame a part,
// the markers are spread over the whole wave as RESET spreads them, and the
// result is false. Markers above `parts` are left as they are.
bool CutWave(int32_t (&markers)[kMarkerCount], int keptParts, int parts, int32_t length);

// [ui] The record's markers made a cut of its wave for its part count,
// keeping every marker that cuts it in order.
void KeepMarkersACut(EffectProgram& record);

}  // namespace zendrik
