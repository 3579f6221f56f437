// SPDX-License-Identifier: GPL-3.0-or-later
// What a host hands over with its feature list, looked up by URI.
#pragma once

#include <cstring>

#include <lv2/core/lv2.h>

namespace zendrik::lv2 {

// The feature's data, or null when the host does not offer it.
template <class T>
T* FeatureData(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* f = features; f && *f; ++f) {
        if (std::strcmp((*f)->URI, uri) == 0) return static_cast<T*>((*f)->data);
    }
    return nullptr;
}

}  // namespace zendrik::lv2
