// SPDX-License-Identifier: GPL-3.0-or-later
// What a host sees of a plug-in instance, as text.
#pragma once

#include <ostream>

#include "tools/hostlib/plugin_host.h"

namespace zrender {

void PrintPluginInfo(const zhost::Instance& instance, std::ostream& out);

}  // namespace zrender
