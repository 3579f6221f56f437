// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the preset browser lists names: as people read them,
// letters without regard to case and runs of digits by their number.
#pragma once

#include <string_view>

namespace zendrik {

// "beat 2" before "Beat 10"; names equal so read fall back to their bytes, so the order is total.
bool NameOrderLess(std::string_view a, std::string_view b);

}  // namespace zendrik
