// SPDX-License-Identifier: GPL-3.0-or-later
// What the preset bar asks of the preset list, so that neither panel
// includes the other. The preset list implements it.
#pragma once

namespace zendrik {

class PresetListCalls {
public:
    virtual ~PresetListCalls() = default;
    // Builds the list afresh from the preset folder and shows it.
    virtual void OpenList() = 0;
};

}  // namespace zendrik
