// SPDX-License-Identifier: GPL-3.0-or-later
// The parts view played through the plug-in's own X11 window with XTest, as
// a musician does: a part dragged onto a step in Parts mode, a marker dragged
// in Marks mode, and each time the key sounds as a record that holds the
// change sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/face/form_layout.h"
#include "form_fixture.h"
#include "tests/host/playback.h"
// X11's macros (None, KeyPress, ...) come last, after every header that uses such names.
#include <X11/extensions/XTest.h>
#include "x_host_window.h"

namespace zendrik::testing {
namespace {

using zhost::testing::kMarkersAt;
using zhost::testing::kPatternsAt;
using zhost::testing::kPatternSize;
using zhost::testing::ReadAt;
using zhost::testing::WriteAt;

constexpr int kKey = 0;  // MIDI note 36
constexpr int kLoopFrames = 88200;

class X11PartsViewTest : public ::testing::Test {
protected:
    X11PartsViewTest() {
        zhost::testing::WriteWave16(loop, 2, kLoopFrames, 44100, [](int channel, int frame) {
            return static_cast<int16_t>(((frame / 2205) % 2 ? 9000 : -7000) + frame % 997 * 5 - channel * 1000);
        });
        plugin->Start(44100.0f, 512);
        // Four parts over one bar; key 0 plays part 2 on step 0 for one step.
        zhost::testing::LoadLoop(*plugin, loop, [](std::vector<uint8_t>& chunk) {
            WriteAt<int32_t>(chunk, zhost::testing::kPartCountAt, 4);
            WriteAt<int32_t>(chunk, zhost::testing::kBarsAt, 1);
            WriteAt<float>(chunk, zhost::testing::kTempoAt, 120.0f);
            for (int i = 0; i <= 4; ++i) WriteAt<int32_t>(chunk, kMarkersAt + 4 * i, i * kLoopFrames / 4);
            const size_t pattern = kPatternsAt + kKey * kPatternSize;
            for (size_t s = 0; s < kStepCount; ++s) WriteAt<uint8_t>(chunk, pattern + s, 0);
            WriteAt<uint8_t>(chunk, pattern, 2);
            WriteAt<float>(chunk, pattern + 0x20, 1.0f);
        });
        window = HostWindow(display, 0);
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))),
                  1);
        for (int i = 0; i < 20; ++i) Idle();
    }
    ~X11PartsViewTest() override {
        plugin->Dispatch(vst2::effEditClose);
        XDestroyWindow(display, window);
        XSync(display, False);
        EXPECT_EQ(XServer::errors, 0);
    }

    void Idle() { plugin->Dispatch(vst2::effEditIdle); }
    void MoveTo(const Rect& panel, int x, int y) { XTestFakeMotionEvent(display, 0, panel.left + x, panel.top + y, 0); }
    void Button(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, 0);
        XSync(display, False);
    }
    // Presses at the first point, moves through the others and releases at the last.
    void Drag(const Rect& panel, std::initializer_list<Point> points) {
        MoveTo(panel, points.begin()->x, points.begin()->y);
        Button(true);
        for (const Point& p : points) {
            MoveTo(panel, p.x, p.y);
            XSync(display, False);
            Idle();
        }
        Button(false);
    }
    bool ChunkShows(const std::function<bool(const std::vector<uint8_t>&)>& test) {
        return PumpUntil([&] { Idle(); }, [&] { return test(plugin->GetChunk()); });
    }

    // The key held for two passes of the loop.
    static zhost::testing::Frames Heard(zhost::Instance& instance) {
        zhost::testing::AllNotesOff(instance);
        return zhost::testing::Render(instance, 2 * kLoopFrames, {zhost::testing::On(0, 36 + kKey)}).left;
    }
    // What a plug-in whose record is this one's chunk plays.
    zhost::testing::Frames HeardFromTheRecord() {
        zhost::testing::Plugin twin;
        twin->SetChunk(plugin->GetChunk());
        return Heard(*twin);
    }

    XServer server;
    Display* display = server.display();
    zhost::testing::TempFolder folder;
    std::string loop = folder.File("x11 loop.wav");
    zhost::testing::Plugin plugin;
    Window window = 0;
};

TEST_F(X11PartsViewTest, APartDraggedOntoAnEmptyStepSoundsThere) {
    const zhost::testing::Frames before = Heard(*plugin);
    // Step 2 of 8 (84 pixels each): pressed low (empty), dragged up to part 3.
    Drag(layout::kParts, {{2 * 84 + 40, 175}, {2 * 84 + 40, 160}, {2 * 84 + 40, 58 + 90}});
    ASSERT_TRUE(ChunkShows([](const std::vector<uint8_t>& chunk) {
        return ReadAt<uint8_t>(chunk, kPatternsAt + kKey * kPatternSize + 2) == 3;
    }));
    const zhost::testing::Frames after = Heard(*plugin);
    // Step 2 begins a quarter into the loop: silent before, part 3 now.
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

TEST_F(X11PartsViewTest, AMarkerDraggedInMarksModeMovesWhereThePartBegins) {
    const zhost::testing::Frames before = Heard(*plugin);
    // The Marks-mode button of the edit-mode strip (its fifth row).
    Drag(layout::kLeftButtons, {{20, 4 * 29 + 10}});
    // Marker 1 (a quarter of the wave, zoom-view column 117) dragged 40 columns to the right.
    Drag(layout::kParts, {{200 + 118, 120}, {200 + 138, 120}, {200 + 158, 120}});
    ASSERT_TRUE(ChunkShows([](const std::vector<uint8_t>& chunk) {
        return ReadAt<int32_t>(chunk, kMarkersAt + 4) == static_cast<int32_t>(158.0 * kLoopFrames / 470);
    }));
    // The release previews the part; a press on the control panel stops it.
    Drag(layout::kControls, {{6, 10}});
    for (int i = 0; i < 10; ++i) Idle();
    const zhost::testing::Frames after = Heard(*plugin);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, HeardFromTheRecord());
}

}  // namespace
}  // namespace zendrik::testing
