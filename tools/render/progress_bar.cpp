// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/progress_bar.h"

#include <string>

namespace zrender {

namespace {

// Draws render progress by overwriting one terminal line: Update redraws it from the frames done
// so far, and Finish blanks it.
constexpr int kWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, int64_t total, bool enabled)
    : out_(out), total_(total), enabled_(enabled && total > 0) {}

void ProgressBar::Update(int64_t done) {
    if (!enabled_) return;
    const auto percent = static_cast<int>(done * 100 / total_);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    const int filled = percent * kWidth / 100;
    out_ << "\rrendering [" << std::string(static_cast<size_t>(filled), '#')
         << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << percent << "%" << std::flush;
}

void ProgressBar::Finish() {
    if (!enabled_ || shownPercent_ < 0) return;
    // Sixty blanks cover the longest line, 57 characters at 100%: 11 before the bar, 40 in it and
    // 6 after.
    out_ << "\r" << std::string(kWidth + 20, ' ') << "\r" << std::flush;
}

}  // namespace zrender
