// SPDX-License-Identifier: GPL-3.0-or-later
// The bundle's exported entries. One binary holds the plug-in and its editor:
// the editor reaches the instance directly (instance access), so both must be
// the same build in the same process anyway.
#include "lv2/lv2_entry.h"

#define ZENDRIK_EXPORT extern "C" __attribute__((visibility("default")))

ZENDRIK_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? zendrik::lv2::PluginDescriptor() : nullptr;
}

ZENDRIK_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? zendrik::lv2::UiDescriptor() : nullptr;
}
