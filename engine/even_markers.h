// SPDX-License-Identifier: GPL-3.0-or-later
// Markers placed evenly: the default parts of a loop.
#pragma once

#include "engine/effect_program.h"

namespace zendrik {

// [ui] Markers 1 to n − 1 evenly between marker 0 and marker n.
void SpreadInnerMarkers(EffectProgram& record);
// [ui] Marker 0 at the wave's start, marker n at its end, the others evenly between.
void SetEvenMarkers(EffectProgram& record);

}  // namespace zendrik
