// SPDX-License-Identifier: GPL-3.0-or-later
// PNG pictures through libpng: the artwork in, snapshots of the editor out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/kit/image.h"

namespace zendrik {

std::optional<Image> DecodePng(std::span<const uint8_t> bytes);
std::optional<Image> ReadPngFile(const std::string& path);
// With `alpha` false the picture is stored opaque, as RGB.
bool WritePngFile(const std::string& path, const Image& image, bool alpha);
// The PNG file's bytes, for writers that put files in place themselves; empty on failure.
std::vector<uint8_t> EncodePng(const Image& image, bool alpha);

}  // namespace zendrik
