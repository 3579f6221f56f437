// Gives the plug-in its program as a host restoring a project does: the
// preset's bytes, or the plug-in's own chunk, with the loop's path written
// into the record, handed over with effSetChunk and read back to see whether
// the plug-in took the loop.
#pragma once

#include <string>

#include "tools/hostlib/plugin_host.h"

namespace zrender {

// Empty paths leave that part alone. Throws InputError.
void SetUpProgram(const zhost::Instance& instance, const std::string& presetPath,
                  const std::string& loopPath);

}  // namespace zrender
