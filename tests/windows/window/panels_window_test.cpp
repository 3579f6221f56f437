// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the control panel of zendrik.dll's editor played on a real
// screen (Wine under Xvfb) with the system's mouse input: hold a key, change
// the part count, drag the tempo, and hear the loop follow the new tempo.
#include <gtest/gtest.h>

#include "editor/face/form_layout.h"
#include "editor/face/keyboard_layout.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/playback.h"
#include "tests/windows/support/desktop.h"
#include "tests/windows/window/pump_until.h"

namespace zhost::testing {
namespace {

using namespace platform::testing;
using windows_testing::PumpUntil;
namespace layout = zendrik::layout;
namespace keyboard = zendrik::keyboard;

constexpr int kKey = 5;

int16_t Noise(int, int frame) { return static_cast<int16_t>((frame * 37) % 20000 - 10000); }

// Where sound begins after at least `gap` silent frames.
std::vector<int64_t> Onsets(const Frames& heard, int64_t gap) {
    std::vector<int64_t> onsets;
    int64_t quiet = gap;
    for (int64_t i = 0; i < static_cast<int64_t>(heard.size()); ++i) {
        if (heard[i] != 0.0f && quiet >= gap) onsets.push_back(i);
        quiet = heard[i] == 0.0f ? quiet + 1 : 0;
    }
    return onsets;
}

class PanelsWindow : public ::testing::Test {
protected:
    void Pump() {
        PumpMessages();
        plugin->Dispatch(vst2::effEditIdle);
    }
    void PressAt(const zendrik::Rect& panel, int x, int y) {
        MoveMouseTo(child, panel.left + x, panel.top + y);
        SetButton(platform::MouseButton::kLeft, true);
        Pump();
    }
    void MoveAt(const zendrik::Rect& panel, int x, int y) {
        MoveMouseTo(child, panel.left + x, panel.top + y);
        Pump();
    }
    void Release() {
        SetButton(platform::MouseButton::kLeft, false);
        Pump();
    }
    template <class T>
    bool ChunkSays(size_t at, T value) {
        return PumpUntil([&] { Pump(); }, [&] { return ReadAt<T>(plugin->GetChunk(), at) == value; });
    }

    DialogRecorder dialogs;
    TempFolder temp;
    TopLevelWindow host{800, 450};
    Plugin plugin;
    void* child = nullptr;
};

TEST_F(PanelsWindow, AHeldKeyFollowsThePartCountAndTheTempoDraggedOnTheScreen) {
    const std::string loop = temp.File("noise.wav");
    WriteWave16(loop, 1, 40000, 44100, Noise);
    LoadLoop(*plugin, loop, [](std::vector<uint8_t>& chunk) {
        for (int s = 0; s < kSteps; ++s) WriteAt<uint8_t>(chunk, StepAt(kKey, s), 0);
        WriteAt<uint8_t>(chunk, StepAt(kKey, 0), 1);  // one short note at the start of each pass
        WriteAt<float>(chunk, LengthAt(kKey, 0), 1.0f);
        WriteAt<int32_t>(chunk, kPartCountAt, 16);
        WriteAt<int32_t>(chunk, kBarsAt, 1);
        WriteAt<float>(chunk, kTempoAt, 120.0f);
    });
    ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, host.handle()), 1);
    const std::vector<void*> children = ChildWindows(host.handle());
    ASSERT_EQ(children.size(), 1u);
    child = children[0];
    for (int i = 0; i < 20; ++i) Pump();

    // Key 5, clicked twice: chosen, then held sounding.
    const zendrik::Rect key5 = keyboard::kKeys[16].hit;
    for (int click = 0; click < 2; ++click) {
        PressAt(layout::kChooser, (key5.left + key5.right) / 2, key5.bottom - 10);
        Release();
    }
    // The part count, from the 16 cell along the row to the 4 cell.
    PressAt(layout::kControls, 12 * 13 + 6, 33);
    for (const int x : {120, 60, 2}) MoveAt(layout::kControls, x, 33);
    Release();
    EXPECT_TRUE(ChunkSays(kPartCountAt, int32_t{4}));
    // The tempo: the hundreds digit pushed up by one notch.
    PressAt(layout::kControls, 4, 70);
    MoveAt(layout::kControls, 4, 64);
    Release();
    EXPECT_TRUE(ChunkSays(kTempoAt, 220.0f));
    for (int i = 0; i < 20; ++i) Pump();

    // Heard: the held key's note once per loop, 44100 × 240 / 220 frames apart.
    const std::vector<int64_t> onsets = Onsets(Render(*plugin, 48109 * 5, {}).left, 1000);
    ASSERT_GE(onsets.size(), 4u);
    for (size_t i = 2; i < onsets.size(); ++i) EXPECT_EQ(onsets[i] - onsets[i - 1], 48109) << i;
    plugin->Dispatch(vst2::effEditClose);
}

// Ctrl with a letter, as the keyboard sends it.
void PressWithCtrl(int letter, bool shift = false) {
    constexpr int kControlKey = 0x11, kShiftKey = 0x10;  // VK_CONTROL, VK_SHIFT
    SetKey(kControlKey, true);
    if (shift) SetKey(kShiftKey, true);
    SetKey(letter, true);
    SetKey(letter, false);
    if (shift) SetKey(kShiftKey, false);
    SetKey(kControlKey, false);
}

TEST_F(PanelsWindow, AWheelNotchRaisesTheTempoAndTheUndoKeysTakeItBackAndAgain) {
    const std::string loop = temp.File("noise.wav");
    WriteWave16(loop, 1, 40000, 44100, Noise);
    LoadLoop(*plugin, loop, [](std::vector<uint8_t>& chunk) { WriteAt<float>(chunk, kTempoAt, 120.0f); });
    ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, host.handle()), 1);
    child = ChildWindows(host.handle()).at(0);
    for (int i = 0; i < 20; ++i) Pump();
    PressAt(layout::kControls, 4, 70);  // a press on the hundreds digit that moves nothing takes the keyboard
    Release();
    TurnWheel(false, -1);
    EXPECT_TRUE(ChunkSays(kTempoAt, 220.0f));
    PressWithCtrl('Z');
    EXPECT_TRUE(ChunkSays(kTempoAt, 120.0f));
    PressWithCtrl('Z', true);
    EXPECT_TRUE(ChunkSays(kTempoAt, 220.0f));
    PressWithCtrl('Z');
    EXPECT_TRUE(ChunkSays(kTempoAt, 120.0f));
    PressWithCtrl('Y');
    EXPECT_TRUE(ChunkSays(kTempoAt, 220.0f));
    plugin->Dispatch(vst2::effEditClose);
}

}  // namespace
}  // namespace zhost::testing
