// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in's editor in a host's window on a real screen (Wine under Xvfb),
// opened through zendrik.dll's AEffect: what the screen shows is the headless
// rendering of the same record, before and after what the user does.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "editor/face/form_layout.h"
#include "editor/kit/png_file.h"
#include "platform/windows/child_process.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/playback.h"
#include "tests/windows/registry_tool.h"
#include "tests/windows/support/desktop.h"
#include "tests/windows/window/pump_until.h"

namespace zhost::testing {
namespace {

using namespace platform::testing;

using windows_testing::PumpUntil;

int16_t Pulse(int, int frame) { return static_cast<int16_t>(frame % 2205 < 200 ? 20000 - frame % 2205 * 90 : 0); }

class PluginEditor : public ::testing::Test {
protected:
    PluginEditor() { WriteWave16(loop, 1, 44100, 44100, Pulse); }

    // The headless rendering of the instance's record, by the snapshot tool.
    std::vector<uint32_t> HeadlessFace() {
        const std::string preset = temp.File("state.preset");
        const std::string png = temp.File("state.png");
        const std::vector<uint8_t> chunk = plugin->GetChunk();
        std::ofstream(preset, std::ios::binary)
            .write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        if (!platform::RunForOutput({ZENDRIK_SNAPSHOT, "--preset", preset, "--out", png})) return {};
        const std::optional<zendrik::Image> image = zendrik::ReadPngFile(png);
        if (!image) return {};
        std::vector<uint32_t> pixels;
        for (const uint32_t pixel : image->pixels) pixels.push_back(pixel & 0xFFFFFF);
        return pixels;
    }
    void Pump() {
        PumpMessages();
        plugin->Dispatch(vst2::effEditIdle);
    }
    bool ScreenShows(void* child, const std::vector<uint32_t>& expected) {
        return PumpUntil([&] { Pump(); }, [&] { return CaptureClient(child) == expected; });
    }
    static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size()) return -1;
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
        return count;
    }
    // The info line names where the markers and the groove came from (a drop, a
    // preset), which the record does not hold; the snapshot tool loads a preset.
    static std::vector<uint32_t> WithoutInfoLine(std::vector<uint32_t> pixels) {
        const auto first = static_cast<size_t>(zendrik::layout::kInfoLineAt.y) * zendrik::layout::kFormWidth;
        const auto count = static_cast<size_t>(zendrik::layout::kInfoLineHeight) * zendrik::layout::kFormWidth;
        if (pixels.size() >= first + count) std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(first), count, 0u);
        return pixels;
    }
    void* OpenEditor() {
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, host.handle()), 1);
        const std::vector<void*> children = ChildWindows(host.handle());
        return children.size() == 1 ? children[0] : nullptr;
    }

    DialogRecorder dialogs;  // nothing may wait for a person; unanswered dialogs are cancelled
    TempFolder temp;
    std::string loop = temp.File("pulse loop.wav");
    TopLevelWindow host{800, 450};
    Plugin plugin;
};

TEST_F(PluginEditor, OpensAsAChildOfTheHostsWindowAndShowsTheHeadlessFace) {
    LoadLoop(*plugin, loop);
    vst2::ERect* rect = nullptr;
    plugin->Dispatch(vst2::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 794);
    EXPECT_EQ(rect->bottom - rect->top, 417);
    void* child = OpenEditor();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ClientAreaOf(child).width, 794);
    EXPECT_TRUE(AcceptsDroppedFiles(child));
    const std::vector<uint32_t> face = HeadlessFace();
    ASSERT_FALSE(face.empty());
    EXPECT_TRUE(ScreenShows(child, face)) << Differences(CaptureClient(child), face) << " pixels differ";

    // A click outside every panel changes nothing on the screen.
    MoveMouseTo(child, 3, 3);
    SetButton(platform::MouseButton::kLeft, true);
    SetButton(platform::MouseButton::kLeft, false);
    for (int i = 0; i < 20; ++i) Pump();
    EXPECT_EQ(Differences(CaptureClient(child), face), 0);

    plugin->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(ChildWindows(host.handle()).empty());
}

TEST_F(PluginEditor, AFileDroppedFromTheShellBecomesTheLoopAndTheScreenShowsIt) {
    void* child = OpenEditor();
    ASSERT_NE(child, nullptr);
    DropFiles(child, 300, 120, {temp.File("missing.wav"), loop});  // the last one wins
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return TextAt(plugin->GetChunk(), kWavePathAt) == loop; }));
    EXPECT_EQ(ReadAt<int32_t>(plugin->GetChunk(), kWaveLengthAt), 44100);
    const std::vector<uint32_t> face = WithoutInfoLine(HeadlessFace());
    ASSERT_FALSE(face.empty());
    EXPECT_TRUE(PumpUntil([&] { Pump(); }, [&] { return WithoutInfoLine(CaptureClient(child)) == face; }))
        << Differences(WithoutInfoLine(CaptureClient(child)), face) << " pixels differ";
}

// The registry value EditorScale doubles the editor; a click lands where its control is drawn.
TEST_F(PluginEditor, AtScaleTwoTheWindowIsDoubledAndAClickMapsBackToItsControl) {
    using zendrik::windows_testing::kZendrikKey;
    using zendrik::windows_testing::Reg;
    ASSERT_TRUE(Reg({"add", kZendrikKey, "/v", "EditorScale", "/t", "REG_DWORD", "/d", "2", "/f"}));
    LoadLoop(*plugin, loop);
    vst2::ERect* rect = nullptr;
    plugin->Dispatch(vst2::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 2 * 794);
    EXPECT_EQ(rect->bottom - rect->top, 2 * 417);
    void* child = OpenEditor();
    Reg({"delete", kZendrikKey, "/v", "EditorScale", "/f"});
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ClientAreaOf(child).width, 2 * 794);
    for (int i = 0; i < 20; ++i) Pump();
    // The groove strength bar's middle (face x 107 + 98 + 39, y 11 + 3), on the odd device pixel.
    MoveMouseTo(child, 2 * 244 + 1, 2 * 14 + 1);
    SetButton(platform::MouseButton::kLeft, true);
    SetButton(platform::MouseButton::kLeft, false);
    EXPECT_TRUE(PumpUntil([&] { Pump(); }, [&] { return ReadAt<float>(plugin->GetChunk(), kGrooveAmountAt) == 0.5f; }))
        << ReadAt<float>(plugin->GetChunk(), kGrooveAmountAt);
    plugin->Dispatch(vst2::effEditClose);
}

TEST_F(PluginEditor, ClosingTheInstanceClosesItsOpenEditor) {
    ASSERT_NE(OpenEditor(), nullptr);
    plugin.instance.reset();
    EXPECT_TRUE(ChildWindows(host.handle()).empty());
}

}  // namespace
}  // namespace zhost::testing
