// SPDX-License-Identifier: GPL-3.0-or-later
// The value a running drag sets, in the units a musician reads, for the info
// line to show until the mouse-up.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "engine/effect_program.h"

namespace zendrik {

// Empty when the drag sets no value (buttons, copy and paste, a groove
// choice, whose labels show themselves) or has not set one yet.
std::string DragValueText(const EffectProgram& record, const EditorState& state, float sampleRate);

}  // namespace zendrik
