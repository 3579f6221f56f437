// SPDX-License-Identifier: GPL-3.0-or-later
// Where the markers and the groove in use came from, as the editor's info
// line shows them ("default", "from Preset", "Wavegroove", ...). The
// instrument core keeps them; loading and saving set them.
#pragma once

#include <string>

namespace zendrik {

struct DisplayTexts {
    std::string marksName = "default";
    std::string grooveName = "default";
};

}  // namespace zendrik
