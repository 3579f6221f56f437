// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom view's levels: per column of the marks editor's zoom view the
// lowest and highest absolute mid signal, 83 pixels at full scale.
#pragma once

#include "editor/editor_state.h"
#include "engine/effect_program.h"
#include "engine/loop_samples.h"

namespace zendrik {

// Columns that get no sample keep (255, 0); with no wave loaded every column is (0, 0).
void ComputeZoomColumns(const EffectProgram& record, const LoopSamples& samples, double zoomStart, double zoomEnd,
                        ZoomColumns& columns);

}  // namespace zendrik
