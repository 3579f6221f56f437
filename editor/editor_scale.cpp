// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_scale.h"

#include "platform/editor_window.h"
#include "platform/settings.h"

namespace zendrik {

namespace {

// Turns the host's factor, the user's setting or the screen's resolution into 1 or 2, asking for a
// later source only when the earlier ones are absent.
constexpr double kDoubleFrom = 1.5;
constexpr double kHighDpi = 144.0;  // 1.5 × the desktop's usual 96

}  // namespace

int ChooseScale(const ScaleSources& sources) {
    // A factor of 1.25 gives 1 and ends the search, so neither the setting nor the screen can
    // override it.
    if (sources.hostFactor) return *sources.hostFactor >= kDoubleFrom ? 2 : 1;
    if (sources.setting) return *sources.setting;
    return sources.screenDpi && *sources.screenDpi >= kHighDpi ? 2 : 1;
}

int EditorScale(std::optional<double> hostFactor) {
    ScaleSources sources{hostFactor, std::nullopt, std::nullopt};
    if (!hostFactor) sources.setting = platform::ReadEditorScale();
    if (!hostFactor && !sources.setting) sources.screenDpi = platform::ScreenDpi();
    return ChooseScale(sources);
}

}  // namespace zendrik
