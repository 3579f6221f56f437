// SPDX-License-Identifier: GPL-3.0-or-later
// Records from outside (chunks, preset files) are refused only for their size;
// out-of-range values are repaired so that nothing later divides by zero,
// indexes out of bounds, loops without end or reads outside the samples.
#pragma once

#include "engine/effect_program.h"

namespace zendrik {

// [ui] Leaves every in-range value as it is: a valid record stays byte for byte the same.
void RepairRecord(EffectProgram& record);

// [ui] Copies the program of a record field by field, each read and written whole,
// as the audio thread may be reading the one or writing the other. The status
// words keysDown and refreshRequests say what plays and waits to be drawn now,
// not what the program is: those of `to` stay as they are.
void CopyRecordShared(EffectProgram& to, const EffectProgram& from);

// [ui] What every save stores: the program as it is now, with no status bits
// and no address, so that saves of one program are equal bytes.
void SaveSnapshot(EffectProgram& to, const EffectProgram& live);

}  // namespace zendrik
