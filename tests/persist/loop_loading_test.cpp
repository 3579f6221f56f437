// SPDX-License-Identifier: GPL-3.0-or-later
// The one loop loader: whichever path loads a loop, the markers, groove 0 and
// the grid come out of it in one pass, the grid published once.
#include "persist/loop_loading.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/groove_derive.h"
#include "engine/text_field.h"
#include "tests/engine/fake_engine_host.h"
#include "tests/host/wav_fixture.h"

namespace zendrik {
namespace {

constexpr int32_t kFrames = 8000;

struct Case {
    const char* what;
    LoopMarkers markers;
    bool readable;
    int32_t grooveIndex;
    int32_t firstMarker;  // where marker 1 ends up
    const char* grooveName;
    bool grooveDerived;
};

class LoopLoading : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        zhost::testing::WriteWave16(loop, 1, kFrames, 44100, [](int, int f) { return static_cast<int16_t>(f); });
        // Marks beside the loop: part 1 starts 600 frames late.
        int32_t marks[kMarkerCount];
        for (int i = 0; i < kMarkerCount; ++i) marks[i] = i <= 4 ? i * kFrames / 4 : kFrames;
        marks[1] += 600;
        std::ofstream(loop + ".zdk", std::ios::binary).write(reinterpret_cast<const char*>(marks), sizeof marks);
        r->partCount = 4;
        r->bars = 1;
        r->tempo = 120.0f;
        r->grooveAmount = 1.0f;
        for (int i = 0; i < kMarkerCount; ++i) r->markers[i] = i <= 4 ? i * 80 : 320;  // even on the silent loop
        for (int8_t& offset : r->grooveOffsets) offset = 7;
    }

    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    std::unique_ptr<EffectProgram> r = std::make_unique<EffectProgram>();
    testing::FakeEngineHost host;
    BeatEngine engine{*r, host};
    DisplayTexts texts;
};

TEST_P(LoopLoading, MarkersGrooveAndOneGrid) {
    const Case& c = GetParam();
    r->grooveIndex = c.grooveIndex;
    CopyText(r->wavePath, c.readable ? loop : folder.File("missing.wav"));
    LoadLoop(engine, texts, c.markers);

    EXPECT_EQ(host.rateRequests, 1) << "grids published";
    EXPECT_EQ(r->markers[1], c.firstMarker);
    EXPECT_EQ(texts.grooveName, c.grooveName);
    int8_t derived[kGrooveEntries];
    DeriveGrooveOffsets(r->markers, r->partCount, derived);
    for (int i = 0; i < kGrooveEntries; ++i) {
        ASSERT_EQ(r->grooveOffsets[i], c.grooveDerived ? derived[i] : 7) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, LoopLoading,
    ::testing::Values(
        // A dropped or chosen loop takes the marks beside it, and groove 0 follows them.
        Case{"new loop, groove 0", LoopMarkers::kFromMarksFile, true, 0, kFrames / 4 + 600, "Wavegroove", true},
        Case{"new loop, groove 3", LoopMarkers::kFromMarksFile, true, 3, kFrames / 4 + 600, "default", false},
        Case{"new loop unreadable", LoopMarkers::kFromMarksFile, false, 0, 80, "Wavegroove", true},
        // A program's loop carries its own markers over to the loop's length.
        Case{"program loop, groove 0", LoopMarkers::kFromRecord, true, 0, kFrames / 4, "Wavegroove", true},
        Case{"program loop, groove 3", LoopMarkers::kFromRecord, true, 3, kFrames / 4, "default", false},
        // Unreadable, a program keeps the groove it stored.
        Case{"program loop unreadable", LoopMarkers::kFromRecord, false, 0, 80, "default", false}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

}  // namespace
}  // namespace zendrik
