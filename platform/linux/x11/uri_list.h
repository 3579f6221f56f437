// SPDX-License-Identifier: GPL-3.0-or-later
// The text/uri-list of a drop, turned into local file paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The paths of the list's file URIs (file:///path, file://localhost/path), in
// order and percent-decoded; comments, other schemes and other hosts are left out.
std::vector<std::string> FilePathsOfUriList(std::string_view list);
std::string PercentDecoded(std::string_view text);

}  // namespace platform
