// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's preset: the plug-in's default record with the patterns of the
// demo's keys and a swing groove written in.
#pragma once

#include <cstdint>
#include <vector>

namespace examples {

// `record` is the default program chunk of a fresh instance.
std::vector<uint8_t> DemoPreset(std::vector<uint8_t> record);

}  // namespace examples
