// SPDX-License-Identifier: GPL-3.0-or-later
// The whole face of the instrument, 794 × 418: every control's hit zone shown
// where the panels will look for it.
#pragma once

#include "editor/kit/image.h"
#include "fonts.h"

namespace artwork {

zendrik::Image DrawBackground(Fonts& fonts);

}  // namespace artwork
