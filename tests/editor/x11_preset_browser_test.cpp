// SPDX-License-Identifier: GPL-3.0-or-later
// The preset browser and the groove strip in a real X server, through the
// plug-in's own child window: XTest presses, drags, wheel turns and typed
// keys, with the keyboard focus on another window until the list is clicked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_fixture.h"
#include "tests/host/test_host.h"
// X11's macros (None, KeyPress, ...) come last, after every header that uses such names.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include "x_host_window.h"

namespace zendrik::testing {
namespace {

using zhost::testing::kGrooveIndexAt;
using zhost::testing::kGrooveOffsetsAt;
using zhost::testing::kPartCountAt;
using zhost::testing::kRecordBytes;
using zhost::testing::kWavePathAt;
using zhost::testing::Library;
using zhost::testing::ReadAt;
using zhost::testing::WriteAt;
using zhost::testing::WriteTextAt;

void* AsParent(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

class X11PresetBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        presets = sandbox.PresetFolder();
        WriteLoop(loop, kLoopLength);
    }

    void MoveTo(Point p) { XTestFakeMotionEvent(display, 0, p.x, p.y, 0); }
    void Button(unsigned button) {
        XTestFakeButtonEvent(display, button, True, 0);
        XTestFakeButtonEvent(display, button, False, 0);
        XSync(display, False);
    }
    void ClickAt(Point p) {
        MoveTo(p);
        Button(1);
    }
    void Key(KeySym symbol, bool shifted = false) {
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        if (shifted) XTestFakeKeyEvent(display, shift, True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
        if (shifted) XTestFakeKeyEvent(display, shift, False, 0);
        XSync(display, False);
    }
    // The keyboard goes to a window of its own beside the host's, as when the user worked elsewhere.
    void FocusElsewhere() {
        const Window elsewhere = HostWindow(display, 900);
        XSetInputFocus(display, elsewhere, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    // Pixels of aqua text on black in a rectangle of the window.
    int TextPixels(Window window, const Rect& r) {
        XImage* image = XGetImage(display, window, r.left, r.top, static_cast<unsigned>(r.width()),
                                  static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
        int count = 0;
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x) {
                const uint32_t p = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
                count += p != 0 && (p >> 16) == 0 && ((p >> 8) & 0xFF) == (p & 0xFF);
            }
        }
        XDestroyImage(image);
        return count;
    }
    static Point Entry(int i) {
        return {layout::kPresetList.left + i / 9 * kEntryColumnWidth + 30,
                layout::kPresetList.top + i % 9 * kEntryHeight + kEntryHeight / 2};
    }

    Sandbox sandbox;  // first: it takes DISPLAY away, which the X server then sets
    XServer server;
    Display* display = server.display();
    std::string presets;
    std::string loop = sandbox.File("beat.wav");
};

TEST_F(X11PresetBrowser, AMusicianOpensTheListLoadsAPresetNamesOneByTypingAndChoosesShuffle) {
    zhost::HostState host;
    auto plugin = zhost::Instance::Create(Library(), host);
    ASSERT_TRUE(plugin);
    plugin->Start(44100.0f, 512);
    std::vector<uint8_t> chunk = plugin->GetChunk();
    WriteTextAt(chunk, kWavePathAt, 525, loop);
    ASSERT_EQ(plugin->SetChunk(chunk), 1);
    char name[] = "Take";
    plugin->Dispatch(vst2::effSetProgramName, 0, 0, name);
    chunk = plugin->GetChunk();
    WriteAt<int32_t>(chunk, kPartCountAt, 8);
    WriteBytes(presets + "/Eight", chunk.data(), chunk.size());
    int8_t shuffle[64] = {};
    shuffle[1] = 50;
    WriteBytes(presets + "/presetGrooves/shuffleb16.gro", shuffle, sizeof shuffle);

    const Window window = HostWindow(display, 0);
    ASSERT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, AsParent(window)), 1);
    const Window child = Children(display, window).at(0);
    const auto idle = [&] { plugin->Dispatch(vst2::effEditIdle); };
    FocusElsewhere();

    // PRESETS opens the list over the parts view: the save line's text appears.
    const Rect saveLine = RectAt(layout::kPresetList.left, layout::kPresetList.top, kEntryColumnWidth, kEntryHeight);
    ClickAt({layout::kPresetBar.left + 20, layout::kPresetBar.top + 8});
    ASSERT_TRUE(PumpUntil(idle, [&] { return TextPixels(child, saveLine) > 20; }));

    ClickAt(Entry(2));
    ASSERT_TRUE(PumpUntil(idle, [&] { return ReadAt<int32_t>(plugin->GetChunk(), kPartCountAt) == 8; }));

    // The save line starts naming with the program's name; the keys go to the editor's window.
    ClickAt(Entry(0));
    const auto focus = [&] {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display, &focused, &revert);
        return focused;
    };
    ASSERT_TRUE(PumpUntil(idle, [&] { return focus() == child; }));
    Key(XK_space);
    Key(XK_2);
    Key(XK_x, true);
    Key(XK_BackSpace);
    Key(XK_Return);
    const std::string saved = presets + "/Take 2";
    ASSERT_TRUE(PumpUntil(idle, [&] { return ReadBytes(saved).size() == kRecordBytes; }))
        << "no file " << saved << "; " << ::testing::PrintToString(FolderEntries(presets));
    EXPECT_EQ(ReadAt<int32_t>(ReadBytes(saved), kPartCountAt), 8);
    EXPECT_FALSE(fs::exists(presets + "/Take 2X"));

    // SHUFFLE: press on the groove's name and drag one row down.
    const Point label{layout::kGrooves.left + 20, layout::kGrooves.top + 3};
    MoveTo(label);
    XTestFakeButtonEvent(display, 1, True, 0);
    MoveTo({label.x, label.y + 5});
    MoveTo({label.x, label.y + 9});
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    ASSERT_TRUE(PumpUntil(idle, [&] { return ReadAt<int32_t>(plugin->GetChunk(), kGrooveIndexAt) == 1; }));
    EXPECT_EQ(ReadAt<int8_t>(plugin->GetChunk(), kGrooveOffsetsAt + 1), 50);

    plugin->Dispatch(vst2::effEditClose);
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

TEST_F(X11PresetBrowser, TheWheelsScrollTheListColumnByColumn) {
    for (int i = 0; i < 60; ++i)
        WriteBytes(presets + "/p" + std::to_string(i), std::string(kRecordBytes, '\0').data(), kRecordBytes);
    Instance instance;
    instance.LoadLoop(loop);
    const Window window = HostWindow(display, 0);
    EditorForm form(instance.instrument(), [&](const platform::PixelBuffer& buffer, platform::WindowEvents& events) {
        return platform::OpenChildWindow(AsParent(window), buffer, events);
    });
    ASSERT_TRUE(form.HasWindow());
    const auto& list = dynamic_cast<PresetList&>(form.panel(PanelId::kPresetList)).list();
    const auto idle = [&] { form.Idle(); };
    ClickAt({layout::kPresetBar.left + 20, layout::kPresetBar.top + 8});
    ASSERT_TRUE(PumpUntil(idle, [&] { return form.PanelVisible(PanelId::kPresetList); }));
    ASSERT_TRUE(list.HasScrollBar());

    MoveTo({layout::kPresetList.left + 200, layout::kPresetList.top + 50});
    const struct {
        unsigned button;
        int firstColumn;
    } turns[] = {{5, 1}, {5, 2}, {7, 3}, {4, 2}, {6, 1}, {4, 0}, {4, 0}};
    for (const auto& turn : turns) {
        Button(turn.button);
        EXPECT_TRUE(PumpUntil(idle, [&] { return list.firstColumn() == turn.firstColumn; }))
            << "button " << turn.button << " left the first column at " << list.firstColumn();
    }
    EXPECT_EQ(list.selected(), -1);  // wheel notches are no clicks
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

}  // namespace
}  // namespace zendrik::testing
