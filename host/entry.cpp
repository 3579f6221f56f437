// SPDX-License-Identifier: GPL-3.0-or-later
// The library's exported entry, under both names hosts look for.
#include "host/instance_table.h"

#define ZENDRIK_EXPORT extern "C" __attribute__((visibility("default")))

ZENDRIK_EXPORT vst2::AEffect* VSTPluginMain(vst2::HostCallback host) { return zendrik::CreateInstance(host); }

// C++ forbids a function named main with this signature; the asm label gives it the name.
ZENDRIK_EXPORT vst2::AEffect* EntryUnderMainName(vst2::HostCallback host) __asm__("main");
vst2::AEffect* EntryUnderMainName(vst2::HostCallback host) { return zendrik::CreateInstance(host); }
