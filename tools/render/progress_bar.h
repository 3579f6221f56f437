// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line progress bar on standard error, redrawn when the percentage changes.
#pragma once

#include <cstdint>
#include <ostream>

namespace zrender {

class ProgressBar {
public:
    // Draws nothing when disabled.
    ProgressBar(std::ostream& out, int64_t total, bool enabled);
    void Update(int64_t done);
    // Clears the line, leaving the terminal as it was.
    void Finish();

private:
    std::ostream& out_;
    int64_t total_;
    bool enabled_;
    int shownPercent_ = -1;
};

}  // namespace zrender
