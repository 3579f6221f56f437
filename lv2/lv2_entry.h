// SPDX-License-Identifier: GPL-3.0-or-later
// The two descriptors the bundle's one binary hands out.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

namespace zendrik::lv2 {

const LV2_Descriptor* PluginDescriptor();
const LV2UI_Descriptor* UiDescriptor();

}  // namespace zendrik::lv2
