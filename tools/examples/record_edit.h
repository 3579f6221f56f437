// SPDX-License-Identifier: GPL-3.0-or-later
// Small edits of a Beat record held as the bytes of a program chunk, for the
// generators of the demo and the factory presets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/hostlib/record_layout.h"

namespace examples {

namespace rec = zhost::record;

using rec::WriteAt;

// Part p (1 to 16) on step s of key k's pattern, as the default pattern holds part j + 1 on step 2j.
inline void Note(std::vector<uint8_t>& r, int key, int step, int part, float length, float pitch) {
    WriteAt<uint8_t>(r, rec::StepAt(key, step), static_cast<uint8_t>(part));
    WriteAt<float>(r, rec::LengthAt(key, step), length);
    WriteAt<float>(r, rec::PitchAt(key, step), pitch);
}

inline void ClearSteps(std::vector<uint8_t>& r, int key) {
    for (int s = 0; s < rec::kSteps; ++s) WriteAt<uint8_t>(r, rec::StepAt(key, s), 0);
}

inline void Name(std::vector<uint8_t>& r, const std::string& name) {
    std::fill_n(r.begin() + rec::kNameAt, rec::kNameSize, uint8_t{0});
    std::copy(name.begin(), name.end(), r.begin() + rec::kNameAt);
}

}  // namespace examples
