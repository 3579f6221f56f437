// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 plug-in descriptor: the C entry points a host calls, each forwarding
// to the instance. No exception may cross into the host.
#include <cstring>
#include <new>

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "lv2/lv2_entry.h"
#include "lv2/lv2_features.h"
#include "lv2/lv2_instance.h"

namespace zendrik::lv2 {

namespace {

// The handle is the pointer that Instantiate returned, so the cast goes back to the same type.
Lv2Instance* InstanceOf(LV2_Handle handle) { return static_cast<Lv2Instance*>(handle); }

LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
    const auto* map = FeatureData<const LV2_URID_Map>(features, LV2_URID__map);
    // Without the map no atom type or property key could be recognised, so the instance is
    // refused; null tells the host that it failed.
    if (!map) return nullptr;
    // Building an instance allocates memory and may throw.
    try {
        return new Lv2Instance(rate, *map);
    } catch (...) {
        return nullptr;
    }
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data) { InstanceOf(handle)->ConnectPort(port, data); }

// No try block here or in ConnectPort: both instance methods are noexcept.
void Run(LV2_Handle handle, uint32_t frames) { InstanceOf(handle)->Run(frames); }

// Pairs with the new in Instantiate; the handle is dead afterwards.
void Cleanup(LV2_Handle handle) { delete InstanceOf(handle); }

LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const* features) {
    // Storing may allocate and so throw, which becomes an error status for the host.
    try {
        return InstanceOf(handle)->Save(store, state, features);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const* features) {
    try {
        return InstanceOf(handle)->Restore(retrieve, state, features);
    } catch (...) {
        return LV2_STATE_ERR_UNKNOWN;
    }
}

// The order is fixed by the LV2 struct: save first, then restore.
const LV2_State_Interface kStateInterface{Save, Restore};

// The host asks for extensions by URI. State is the one offered here; null answers the rest. The
// pointer refers to a static object, so it outlives the instances.
const void* ExtensionData(const char* uri) {
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &kStateInterface : nullptr;
}

// Filled by position: the two nulls are activate and deactivate, both optional in LV2. Swapping
// run and a null would still compile, so keep the order.
const LV2_Descriptor kDescriptor{kPluginUri, Instantiate, ConnectPort, nullptr, Run, nullptr, Cleanup, ExtensionData};

}  // namespace

// The host gets a pointer to static data and must not free it.
const LV2_Descriptor* PluginDescriptor() { return &kDescriptor; }

}  // namespace zendrik::lv2
