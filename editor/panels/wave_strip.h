// SPDX-License-Identifier: GPL-3.0-or-later
// The parts view's top and bottom in every mode: the loop strip (bars,
// smoothed waveform, part borders and numbers) and the bar and beat ruler.
#pragma once

#include "editor/kit/canvas.h"
#include "editor/panel_context.h"

namespace zendrik {

void DrawWaveStrip(PanelContext& context, Canvas& canvas);
void DrawBarNumbers(PanelContext& context, Canvas& canvas);

}  // namespace zendrik
