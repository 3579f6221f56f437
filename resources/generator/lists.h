// The sixteen image lists, each drawn into one strip of its images.
#pragma once

#include "editor/artwork_lists.h"
#include "editor/image.h"
#include "fonts.h"

namespace artwork {

zendrik::Image DrawList(zendrik::List list, Fonts& fonts);

}  // namespace artwork
