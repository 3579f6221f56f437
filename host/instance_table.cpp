// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/instance_table.h"

#include <new>

#include "host/my_plug.h"

namespace zendrik {

namespace {

// Used only by the entry, the destructor and the editor-open request, never by the audio thread.
uint8_t instanceUsed[kInstanceSlots] = {};
MyPlug* instances[kInstanceSlots] = {};
int32_t currentInstance = 0;
bool outOfMemory = false;

int32_t LowestFreeSlot() {
    for (int32_t slot = 0; slot < kInstanceSlots; ++slot) {
        if (instanceUsed[slot] != 1) return slot;
    }
    return -1;
}

}  // namespace

vst2::AEffect* CreateInstance(vst2::HostCallback host) {
    // No record exists yet, so the version is asked with a null effect; a host answering 0 is
    // refused.
    if (!host || host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    const int32_t slot = LowestFreeSlot();
    if (slot < 0) return nullptr;
    instanceUsed[slot] = 1;
    // Must come before the construction below, because the AudioEffect constructor takes its slot
    // number from here.
    currentInstance = slot;
    MyPlug* plug = new (std::nothrow) MyPlug(host);
    instances[slot] = plug;
    if (!plug) {
        instanceUsed[slot] = 0;
        return nullptr;
    }
    // Set by the constructor when the program records could not be allocated. Deleting the object
    // also frees its slot through ReleaseSlot, unlike the branch above, where no destructor runs.
    if (outOfMemory) {
        delete plug;
        return nullptr;
    }
    return plug->getAeffect();
}

int32_t CurrentInstance() { return currentInstance; }
void SetCurrentInstance(int32_t slot) { currentInstance = slot; }

// ReleaseSlot leaves the old pointer in instances, so the instanceUsed test is what keeps a
// deleted object from being returned.
MyPlug* InstanceAt(int32_t slot) {
    return slot >= 0 && slot < kInstanceSlots && instanceUsed[slot] == 1 ? instances[slot] : nullptr;
}

void ReleaseSlot(int32_t slot) {
    if (slot >= 0 && slot < kInstanceSlots) instanceUsed[slot] = 0;
}

void SetOutOfMemory() { outOfMemory = true; }

}  // namespace zendrik
