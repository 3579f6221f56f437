// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik.dll's parts view played on a real screen (Wine under Xvfb) with the
// system's mouse input: a part dragged onto a step in Parts mode and a marker
// dragged in Marks mode, and each time the key sounds as a record that holds
// the change sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/face/form_layout.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/playback.h"
#include "tests/windows/support/desktop.h"
#include "tests/windows/window/pump_until.h"

namespace zhost::testing {
namespace {

using namespace platform::testing;
using windows_testing::PumpUntil;
namespace layout = zendrik::layout;

constexpr int kKey = 0;  // MIDI note 36
constexpr int kLoopFrames = 88200;

int16_t Blocks(int channel, int frame) {
    return static_cast<int16_t>(((frame / 2205) % 2 ? 9000 : -7000) + frame % 997 * 5 - channel * 1000);
}

class PartsViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWave16(loop, 2, kLoopFrames, 44100, Blocks);
        // Four parts over one bar; key 0 plays part 2 on step 0 for one step.
        LoadLoop(*plugin, loop, [](std::vector<uint8_t>& chunk) {
            WriteAt<int32_t>(chunk, kPartCountAt, 4);
            WriteAt<int32_t>(chunk, kBarsAt, 1);
            WriteAt<float>(chunk, kTempoAt, 120.0f);
            for (int i = 0; i <= 4; ++i) WriteAt<int32_t>(chunk, MarkerAt(i), i * kLoopFrames / 4);
            for (int s = 0; s < kSteps; ++s) WriteAt<uint8_t>(chunk, StepAt(kKey, s), 0);
            WriteAt<uint8_t>(chunk, StepAt(kKey, 0), 2);
            WriteAt<float>(chunk, LengthAt(kKey, 0), 1.0f);
        });
        ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, host.handle()), 1);
        const std::vector<void*> children = ChildWindows(host.handle());
        ASSERT_EQ(children.size(), 1u);
        child = children[0];
        for (int i = 0; i < 20; ++i) Pump();
    }
    void TearDown() override { plugin->Dispatch(vst2::effEditClose); }

    void Pump() {
        PumpMessages();
        plugin->Dispatch(vst2::effEditIdle);
    }
    // Presses at the first point, moves through the others and releases at the last.
    void Drag(const zendrik::Rect& panel, std::initializer_list<zendrik::Point> points) {
        MoveMouseTo(child, panel.left + points.begin()->x, panel.top + points.begin()->y);
        Pump();
        SetButton(platform::MouseButton::kLeft, true);
        Pump();
        for (const zendrik::Point& p : points) {
            MoveMouseTo(child, panel.left + p.x, panel.top + p.y);
            Pump();
        }
        SetButton(platform::MouseButton::kLeft, false);
        Pump();
    }
    bool ChunkShows(const std::function<bool(const std::vector<uint8_t>&)>& test) {
        return PumpUntil([&] { Pump(); }, [&] { return test(plugin->GetChunk()); });
    }
    // The key held for two passes of the loop.
    static Frames Heard(Instance& instance) {
        AllNotesOff(instance);
        return Render(instance, 2 * kLoopFrames, {On(0, 36 + kKey)}).left;
    }
    // What a plug-in whose record is this one's chunk plays.
    Frames HeardFromTheRecord() {
        Plugin twin;
        twin->SetChunk(plugin->GetChunk());
        return Heard(*twin);
    }

    DialogRecorder dialogs;
    TempFolder temp;
    std::string loop = temp.File("blocks loop.wav");
    TopLevelWindow host{800, 450};
    Plugin plugin;
    void* child = nullptr;
};

TEST_F(PartsViewWindow, APartDraggedOntoAnEmptyStepSoundsThere) {
    const Frames before = Heard(*plugin);
    // Step 2 of 8 (84 pixels each): pressed low (empty), dragged up to part 3.
    Drag(layout::kParts, {{2 * 84 + 40, 175}, {2 * 84 + 40, 160}, {2 * 84 + 40, 58 + 90}});
    ASSERT_TRUE(
        ChunkShows([](const std::vector<uint8_t>& chunk) { return ReadAt<uint8_t>(chunk, StepAt(kKey, 2)) == 3; }));
    const Frames after = Heard(*plugin);
    const int64_t step2 = kLoopFrames / 4;
    double was = 0.0, is = 0.0;
    for (int64_t f = step2 + 100; f < step2 + 5000; ++f) {
        was += std::fabs(before[f]);
        is += std::fabs(after[f]);
    }
    EXPECT_EQ(was, 0.0);
    EXPECT_GT(is, 100.0);
    EXPECT_EQ(after, HeardFromTheRecord());
}

TEST_F(PartsViewWindow, AMarkerDraggedInMarksModeMovesWhereThePartBegins) {
    const Frames before = Heard(*plugin);
    Drag(layout::kLeftButtons, {{20, 4 * 29 + 10}});  // MARKS
    // Marker 1 (a quarter of the wave, zoom-view column 117) dragged 40 columns to the right.
    Drag(layout::kParts, {{200 + 118, 120}, {200 + 138, 120}, {200 + 158, 120}});
    ASSERT_TRUE(ChunkShows([](const std::vector<uint8_t>& chunk) {
        return ReadAt<int32_t>(chunk, MarkerAt(1)) == static_cast<int32_t>(158.0 * kLoopFrames / 470);
    }));
    Drag(layout::kControls, {{6, 10}});  // the release previewed the part; a press here stops it
    const Frames after = Heard(*plugin);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, HeardFromTheRecord());
}

}  // namespace
}  // namespace zhost::testing
