// SPDX-License-Identifier: GPL-3.0-or-later
// A loop, an option or a file that zendrik-slice cannot work with; its
// message is the one line the user sees.
#pragma once

#include <stdexcept>

namespace zslice {

class SliceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zslice
