// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the plug-in its program as a host restoring a project does: the
// preset's bytes, or the plug-in's own chunk, with the loop's path and timing
// written into the record, handed over with effSetChunk and read back to see
// whether the plug-in took the loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/hostlib/plugin_host.h"

namespace zrender {

// What to change in the program; empty paths and values leave that part alone.
struct ProgramChanges {
    std::string presetPath;
    std::string loopPath;
    std::optional<int32_t> bars;
    std::optional<int32_t> parts;
    std::optional<double> loopTempo;
    bool lock = false;
};

// What the plug-in plays afterwards.
struct LoadedProgram {
    bool beatRecord = false;  // the plug-in's chunk is Zendrik's record
    std::string wavePath;     // the loop it took, empty when it names none
};

// Throws InputError.
LoadedProgram SetUpProgram(const zhost::Instance& instance, const ProgramChanges& changes);

}  // namespace zrender
