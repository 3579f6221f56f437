// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen image lists, each drawn into one strip of its images.
#pragma once

#include "editor/face/artwork_lists.h"
#include "editor/kit/image.h"
#include "fonts.h"

namespace artwork {

zendrik::Image DrawList(zendrik::List list, Fonts& fonts);

}  // namespace artwork
