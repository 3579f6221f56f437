// Records from outside (chunks, preset files) are refused only for their size;
// out-of-range values are repaired so that nothing later divides by zero,
// indexes out of bounds, loops without end or reads outside the samples.
#pragma once

#include "engine/effect_program.h"

namespace zendrik {

// [ui] Leaves every in-range value as it is: a valid record stays byte for byte the same.
void RepairRecord(EffectProgram& record);

// [ui] Copies a whole record field by field, each read and written whole, as the
// audio thread may be reading the one or writing the other.
void CopyRecordShared(EffectProgram& to, const EffectProgram& from);
// [ui] The same without the status words keysDown and refreshRequests, which
// tell what sounds and what to redraw now rather than what the program is.
void CopyProgramShared(EffectProgram& to, const EffectProgram& from);

}  // namespace zendrik
