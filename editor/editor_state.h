// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own state besides its components, with the values every new
// form starts from.
#pragma once

#include <array>
#include <cstdint>

#include "editor/drag_kind.h"
#include "engine/effect_program.h"

namespace zendrik {

enum EditMode : uint8_t {
    kPartsMode = 20,
    kPitchMode = 21,
    kVolumeMode = 22,
    kMarksMode = 23,
    kPresetListMode = 24,
    kNamingMode = 25,
};

inline constexpr int kZoomColumnCount = 470;
inline constexpr uint8_t kNoStep = 255;
inline constexpr uint8_t kNoPart = 255;

struct ZoomColumn {
    uint8_t lowest;
    uint8_t highest;
};
using ZoomColumns = std::array<ZoomColumn, kZoomColumnCount>;

// One copied pattern without its scratch amount.
struct CopyBuffer {
    uint8_t steps[kStepCount];
    float lengths[kStepCount];
    float pitches[kStepCount];
    float volumes[kStepCount];
};

struct EditorState {
    uint8_t curPattern = 0;
    uint8_t editMode = kPartsMode;
    uint8_t stepInterval = 2;
    uint8_t everyInterval = 0;
    int heldKey = -1;
    DragKind dragKind = DragKind::kNone;
    int dragAnchor = 0;
    float tempoStep = 0.0f;
    uint8_t anchorStep = kNoStep;
    uint8_t previewPart = kNoPart;
    int editedIndex = -1;  // the step or marker the running drag set last; -1 before it sets one
    double zoomStart = 0.0;
    double zoomEnd = 1.0;
    ZoomColumns zoomColumns{};
    CopyBuffer copyBuffer{};
    int chooserEntry = 65;  // five times the test order of key 0's entry
};

}  // namespace zendrik
