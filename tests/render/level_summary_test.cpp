// SPDX-License-Identifier: GPL-3.0-or-later
// The summary printed after a render.
#include "tools/render/level_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace zrender::testing {
namespace {

// Blocks of left and right samples go into a LevelSummary, whose figures and printed text are
// compared with values worked out by hand. Totals run on over the Add calls, so two blocks of 4
// make 8 frames. The NAN counts as a clipped sample and as a frame but adds nothing to peak or
// RMS, which leaves (1 + 2.25 + 4) / 8 under the root.
TEST(LevelSummary, PeakRmsAndClippingPerChannelOverAllBlocks) {
    LevelSummary summary;
    const std::vector<float> square = {0.5f, -0.5f, 0.5f, -0.5f};
    const std::vector<float> loud = {1.0f, -1.5f, 2.0f, NAN};
    summary.Add(square.data(), loud.data(), 4);
    const std::vector<float> silence(4, 0.0f);
    summary.Add(square.data(), silence.data(), 4);

    EXPECT_EQ(summary.frames(), 8);
    EXPECT_DOUBLE_EQ(summary.Peak(0), 0.5);
    EXPECT_DOUBLE_EQ(summary.Rms(0), 0.5);
    EXPECT_DOUBLE_EQ(summary.Peak(1), 2.0);
    EXPECT_DOUBLE_EQ(summary.Rms(1), std::sqrt((1.0 + 2.25 + 4.0) / 8.0));
    EXPECT_EQ(summary.clipped(), 3);  // full scale itself is not clipped; a non-number is

    std::ostringstream text;
    // At a rate of 4 Hz the 8 frames last 2 seconds.
    summary.Print(text, 4.0);
    EXPECT_NE(text.str().find("2.000 s (8 frames at 4 Hz)"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("peak 0.5000 (-6.0 dBFS), RMS 0.5000 (-6.0 dBFS)"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("clipped:  3 samples"), std::string::npos) << text.str();
}

TEST(LevelSummary, SilenceSaysSo) {
    LevelSummary summary;
    const std::vector<float> silence(16, 0.0f);
    summary.Add(silence.data(), silence.data(), 16);
    std::ostringstream text;
    summary.Print(text, 44100.0);
    // Zero has no finite value in decibels, so a word is printed instead.
    EXPECT_NE(text.str().find("peak 0 (silent), RMS 0 (silent)"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zrender::testing
