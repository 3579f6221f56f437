// SPDX-License-Identifier: GPL-3.0-or-later
// A file, an option or a plug-in answer that the tool cannot work with; its
// message is the one line the user sees.
#pragma once

#include <stdexcept>

namespace zrender {

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zrender
