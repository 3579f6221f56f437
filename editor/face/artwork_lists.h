// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen image lists of the face: their names (also their files in
// resources/), image sizes and counts. The index meanings are fixed by the
// panels that draw them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zendrik {

enum class List {
    kLeftButtons,
    kSlider,
    kPart,
    kDownButtons,
    kPartBorder,
    kPartNumbers,
    kRulerNumbers,
    kTempoDigits,
    kKeyLamps,
    kEnvelope,
    kZoom,
    kMarks,
    kSave,
    kLock,
    kPresetButtons,
    kGrooves,
};

struct ListShape {
    std::string_view name;
    int width;
    int height;
    int count;
};

inline constexpr std::array<ListShape, 16> kListShapes{{
    {"leftbutList", 41, 17, 5},
    {"slider", 10, 122, 2},
    {"partlist", 8, 11, 34},
    {"downbutList", 62, 15, 3},
    {"partBorderList", 18, 32, 1},
    {"zahlenList", 6, 7, 17},
    {"taktzahlenList", 5, 7, 13},
    {"z09list", 7, 9, 10},
    {"keyglowList", 7, 15, 4},
    {"adsrList", 185, 97, 1},
    {"zoomList", 5, 5, 17},
    {"marksList", 6, 7, 17},
    {"saveList", 90, 15, 4},
    {"lockList", 28, 14, 2},
    {"PreList", 68, 13, 3},
    {"groovesList", 35, 99, 1},
}};

constexpr const ListShape& ShapeOf(List list) { return kListShapes[static_cast<size_t>(list)]; }

inline constexpr std::string_view kBackgroundName = "background";

// The file of a picture at scale 1 ("name.png") or 2 ("name@2x.png", drawn at twice the size).
inline std::string ArtworkFileName(std::string_view name, int scale) {
    return std::string(name) + (scale == 2 ? "@2x.png" : ".png");
}

}  // namespace zendrik
