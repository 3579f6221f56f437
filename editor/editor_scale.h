// SPDX-License-Identifier: GPL-3.0-or-later
// How large the editor is drawn: 1 or 2 device pixels per pixel of the face.
// The host's word comes first (LV2's ui:scaleFactor), then the user's setting
// EditorScale, then the screen: a desktop set to 144 dots per inch or more.
#pragma once

#include <optional>

namespace zendrik {

struct ScaleSources {
    std::optional<double> hostFactor;  // the host's scale factor, as it gives it
    std::optional<int> setting;        // EditorScale, 1 or 2
    std::optional<double> screenDpi;
};

// The first source that says anything decides; a host factor from 1.5 on is 2.
int ChooseScale(const ScaleSources& sources);

// [ui] The scale for an editor about to open, reading the setting and, when it
// is not set, the screen.
int EditorScale(std::optional<double> hostFactor);

}  // namespace zendrik
