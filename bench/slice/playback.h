// SPDX-License-Identifier: GPL-3.0-or-later
// What key 36 of a written preset plays, through the built plug-in and renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zcheck {

// The first `frames` frames key 36 plays when held for the preset's bars,
// mixed to mono; empty when the render failed.
std::vector<float> PlayKey36(const std::string& renderer, const std::string& preset, int bars, float tempo,
                             int32_t rate, int32_t frames, const std::string& scratch);

}  // namespace zcheck
