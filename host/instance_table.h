// SPDX-License-Identifier: GPL-3.0-or-later
// Up to eight live plug-in objects per loaded library, by slot number, so
// that an editor can find its instance.
#pragma once

#include <cstdint>

#include "host/vst2_abi.h"

namespace zendrik {

class MyPlug;

inline constexpr int kInstanceSlots = 8;

// The library's entry: checks the host, takes the lowest free slot, builds one instance.
vst2::AEffect* CreateInstance(vst2::HostCallback host);

// The slot that the next constructor binds to.
int32_t CurrentInstance();
void SetCurrentInstance(int32_t slot);
MyPlug* InstanceAt(int32_t slot);
void ReleaseSlot(int32_t slot);
// Once a record could not be allocated, every later instance is refused.
void SetOutOfMemory();

}  // namespace zendrik
