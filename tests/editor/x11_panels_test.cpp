// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel and the keyboard played through the plug-in's own X11
// window with XTest, as a musician does: hold a key, change the part count,
// drag the tempo, and hear the loop follow the new tempo.
#include <gtest/gtest.h>

#include "editor/face/form_layout.h"
#include "editor/face/keyboard_layout.h"
#include "editor/kit/png_file.h"
#include "form_fixture.h"
#include "tests/host/playback.h"
#include "tests/host/test_host.h"
// X11's macros (None, KeyPress, ...) come last, after every header that uses such names.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "x_host_window.h"
#include "x_pointer.h"

namespace zendrik::testing {
namespace {

using zhost::testing::kPatternsAt;
using zhost::testing::kPatternSize;
using zhost::testing::Library;
using zhost::testing::ReadAt;
using zhost::testing::WriteAt;

constexpr int kKey = 5;

// Key 5 plays one short note at the start of each pass, then nothing.
std::vector<uint8_t> OneNoteChunk(std::vector<uint8_t> chunk, const std::string& loop) {
    zhost::testing::WriteTextAt(chunk, zhost::testing::kWavePathAt, kWavePathSize, loop);
    const size_t pattern = kPatternsAt + kKey * kPatternSize;
    for (size_t s = 0; s < kStepCount; ++s) WriteAt<uint8_t>(chunk, pattern + s, 0);
    WriteAt<uint8_t>(chunk, pattern, 1);
    WriteAt<float>(chunk, pattern + 0x20, 1.0f);
    WriteAt<int32_t>(chunk, zhost::testing::kPartCountAt, 16);
    WriteAt<float>(chunk, zhost::testing::kTempoAt, 120.0f);
    WriteAt<int32_t>(chunk, zhost::testing::kBarsAt, 1);
    return chunk;
}

using zhost::testing::Onsets;

bool ShowsLamp(Display* display, Window window, int image, Point at) {
    const std::optional<Image> lamps = ReadPngFile(ZENDRIK_SOURCE_DIR "/resources/keyglowList.png");
    if (!lamps) return false;
    XImage* shown = XGetImage(display, window, at.x, at.y, 7, 15, AllPlanes, ZPixmap);
    bool same = true;
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 7; ++x) {
            const uint32_t source = lamps->at(image * 7 + x, y);
            if ((source >> 24) != 0xFF) continue;
            same = same && (static_cast<uint32_t>(XGetPixel(shown, x, y)) & 0xFFFFFF) == (source & 0xFFFFFF);
        }
    }
    XDestroyImage(shown);
    return same;
}

TEST(X11Panels, AHeldKeyFollowsThePartCountAndTheTempoDraggedInTheWindow) {
    XServer server;
    Display* display = server.display();
    zhost::testing::TempFolder folder;
    WriteLoop(folder.File("loop.wav"), 40000);
    zhost::HostState host;
    host.tempo.reset();
    auto plugin = zhost::Instance::Create(Library(), host);
    ASSERT_TRUE(plugin);
    plugin->Start(44100.0f, 512);
    ASSERT_EQ(plugin->SetChunk(OneNoteChunk(plugin->GetChunk(), folder.File("loop.wav"))), 1);

    const Window window = HostWindow(display, 0);
    ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
    const Window child = Children(display, window).at(0);
    const auto idle = [&] { plugin->Dispatch(vst2::effEditIdle); };
    const auto chunkSays = [&](size_t at, auto value) {
        return [&, at, value] { return ReadAt<decltype(value)>(plugin->GetChunk(), at) == value; };
    };
    for (int i = 0; i < 20; ++i) idle();

    // Key 5, clicked twice: chosen, then held sounding.
    Pointer pointer(display);
    const Rect key5 = keyboard::kKeys[16].hit;
    const Point onKey5{(key5.left + key5.right) / 2, key5.bottom - 10};
    pointer.Click(layout::kChooser, onKey5.x, onKey5.y);
    pointer.Click(layout::kChooser, onKey5.x, onKey5.y);
    const Point lamp = keyboard::LampAt(16);
    EXPECT_TRUE(PumpUntil(idle, [&] {
        return ShowsLamp(display, child, 1, {layout::kChooser.left + lamp.x, layout::kChooser.top + lamp.y});
    })) << "the held lamp";

    // The part count: from the 16 cell along the row to the 4 cell.
    pointer.Press(layout::kControls, 12 * 13 + 6, 33);
    for (const int x : {120, 60, 2}) pointer.MoveTo(layout::kControls, x, 33);
    pointer.Release();
    EXPECT_TRUE(PumpUntil(idle, chunkSays(zhost::testing::kPartCountAt, int32_t{4})));

    // The tempo: the hundreds digit pushed up by one notch.
    pointer.Press(layout::kControls, 4, 70);
    pointer.MoveTo(layout::kControls, 4, 64);
    pointer.Release();
    EXPECT_TRUE(PumpUntil(idle, chunkSays(zhost::testing::kTempoAt, 220.0f)));
    for (int i = 0; i < 20; ++i) idle();

    // Heard: the held key's note once per loop, 44100 × 240 / 220 frames apart.
    std::vector<float> heard;
    std::vector<float> left(512), right(512);
    for (int block = 0; block < 48109 * 5 / 512; ++block) {
        plugin->Process(left.data(), right.data(), 512);
        heard.insert(heard.end(), left.begin(), left.end());
    }
    const std::vector<size_t> onsets = Onsets(heard, 1000);
    ASSERT_GE(onsets.size(), 4u);
    for (size_t i = 2; i < onsets.size(); ++i) EXPECT_EQ(onsets[i] - onsets[i - 1], 48109u) << i;

    plugin->Dispatch(vst2::effEditClose);
    plugin.reset();
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// As a musician found it in Ardour: PARTS 16 -> 8, MARKS -> RESET, PARTS 12.
// The 12 parts are cut evenly as RESET cuts them (RESET left nothing of the loop
// after marker 8), and the session saved then reopens with exactly those markers.
TEST(X11Panels, MorePartsAfterAResetAreACutThatASavedSessionKeeps) {
    XServer server;
    Display* display = server.display();
    zhost::testing::TempFolder folder;
    constexpr int kFrames = 40000;
    WriteLoop(folder.File("loop.wav"), kFrames);
    zhost::HostState host;
    auto plugin = zhost::Instance::Create(Library(), host);
    ASSERT_TRUE(plugin);
    plugin->Start(44100.0f, 512);
    ASSERT_EQ(plugin->SetChunk(OneNoteChunk(plugin->GetChunk(), folder.File("loop.wav"))), 1);
    const Window window = HostWindow(display, 0);
    ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))), 1);
    const auto idle = [&] { plugin->Dispatch(vst2::effEditIdle); };
    const auto marker = [&](int i) { return ReadAt<int32_t>(plugin->GetChunk(), zhost::testing::MarkerAt(i)); };
    for (int i = 0; i < 20; ++i) idle();

    Pointer pointer(display);
    const auto dragParts = [&](int from, int to) {
        pointer.Press(layout::kControls, (from - 4) * 13 + 6, 33);
        pointer.MoveTo(layout::kControls, (to - 4) * 13 + 6, 33);
        pointer.Release();
        return PumpUntil(idle, [&] { return ReadAt<int32_t>(plugin->GetChunk(), zhost::testing::kPartCountAt) == to; });
    };
    ASSERT_TRUE(dragParts(16, 8));
    pointer.Click(layout::kLeftButtons, 20, 4 * 29 + 5);  // MARKS
    pointer.Click(layout::kDownButtons, 20, 25);          // RESET
    ASSERT_TRUE(PumpUntil(idle, [&] { return marker(8) == kFrames && marker(1) == kFrames / 8; })) << "the reset";
    ASSERT_TRUE(dragParts(8, 12));
    for (int i = 0; i <= 12; ++i) EXPECT_EQ(marker(i), kFrames * i / 12) << i;

    const std::vector<uint8_t> saved = plugin->GetChunk();
    zhost::HostState otherHost;
    auto reopened = zhost::Instance::Create(Library(), otherHost);
    ASSERT_TRUE(reopened);
    reopened->Start(44100.0f, 512);
    ASSERT_EQ(reopened->SetChunk(saved), 1);
    // The program without what only a running instance writes: the samples' address and the status words.
    const auto program = [](std::vector<uint8_t> chunk) {
        WriteAt<uint32_t>(chunk, zhost::testing::kSampleDataAt, 0);
        WriteAt<uint32_t>(chunk, zhost::testing::kKeysDownAt, 0);
        WriteAt<uint32_t>(chunk, zhost::testing::kRefreshAt, 0);
        return chunk;
    };
    EXPECT_EQ(program(reopened->GetChunk()), program(saved));

    plugin->Dispatch(vst2::effEditClose);
    plugin.reset();
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

}  // namespace
}  // namespace zendrik::testing
