// SPDX-License-Identifier: GPL-3.0-or-later
// The editor at scale 2 in a real X server, opened by the built plug-in as a
// host opens it: the size it reports and the window it makes are doubled,
// the same gesture at the controls' doubled places edits the record as at
// scale 1, the window shows the face drawn at scale 2, and the screen's
// Xft.dpi chooses the scale when no setting does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "editor/face/form_layout.h"
#include "editor/face/keyboard_layout.h"
#include "form_fixture.h"
#include "tests/host/test_host.h"
#include "tests/host/wav_fixture.h"
// X11's macros (None, KeyPress, ...) come last, after every header that uses such names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include "x_host_window.h"
#include "x_pointer.h"

namespace zendrik::testing {
namespace {

using zhost::testing::Library;
using zhost::testing::ReadAt;

// The user's settings folder for the test's life, holding `settings` as Zendrik.conf.
class ConfigFolder {
public:
    // The scale setting has to be in place before a plug-in is created, so the file is written
    // first and XDG_CONFIG_HOME is pointed at its folder last.
    explicit ConfigFolder(const std::string& settings) {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old) saved_ = old;
        std::filesystem::create_directories(folder_.File("Orvanek"));
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // settings are complete on disk before the variable names the folder.
        std::ofstream(folder_.File("Orvanek/Zendrik.conf"), std::ios::binary) << settings;
        setenv("XDG_CONFIG_HOME", folder_.File("").c_str(), 1);
    }
    // The body runs before folder_ is destroyed, so the environment never names the folder after
    // the member is gone.
    ~ConfigFolder() {
        if (saved_) {
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    zhost::testing::TempFolder folder_;
    // Empty means the variable was not set at all, which is restored with unsetenv; a variable set
    // to an empty string is kept apart from that.
    std::optional<std::string> saved_;
};

// What OpenEditor hands back. A null plugin means the library gave no instance, and a child of 0
// means the editor put no window into the host's.
struct Opened {
    std::unique_ptr<zhost::Instance> plugin;
    Window host = 0;
    Window child = 0;
    vst2::ERect rect{};
};

// Goes through a host's calls in order: load the record, ask for the size, make a parent window of
// that size, open the editor in it. The size must come before the open because the parent is built
// from it.
Opened OpenEditor(Display* display, zhost::HostState& host, const std::vector<uint8_t>& chunk) {
    Opened opened;
    opened.plugin = zhost::Instance::Create(Library(), host);
    if (!opened.plugin) return opened;
    opened.plugin->Start(44100.0f, 512);
    opened.plugin->SetChunk(chunk);
    vst2::ERect* rect = nullptr;
    opened.plugin->Dispatch(vst2::effEditGetRect, 0, 0, &rect);
    if (rect) opened.rect = *rect;
    opened.host =
        HostWindow(display, 0, static_cast<unsigned>(opened.rect.right), static_cast<unsigned>(opened.rect.bottom) + 5);
    opened.plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(opened.host)));
    const std::vector<Window> children = Children(display, opened.host);
    if (!children.empty()) opened.child = children[0];
    // The editor works only when the host idles it, so some rounds go by before the caller sends
    // gestures.
    for (int i = 0; i < 20; ++i) opened.plugin->Dispatch(vst2::effEditIdle);
    return opened;
}

// The editor closes and the plug-in goes before the parent window does, because destroying a
// parent also destroys its children under the editor's hands. The XSync brings in any late X
// error, so that XServer::errors has counted it.
void Close(Display* display, Opened& opened) {
    opened.plugin->Dispatch(vst2::effEditClose);
    opened.plugin.reset();
    XDestroyWindow(display, opened.host);
    XSync(display, False);
}

// Pixels of the window's `area` (face pixels) that differ from the back buffer of the same scale.
int DifferencesInArea(Display* display, Window window, const platform::PixelBuffer& face, const Rect& area, int scale) {
    // Both edges are multiplied, so width and height grow with the scale and the area stays inside
    // the scaled face.
    const Rect d{area.left * scale, area.top * scale, area.right * scale, area.bottom * scale};
    XImage* image = XGetImage(display, window, d.left, d.top, static_cast<unsigned>(d.width()),
                              static_cast<unsigned>(d.height()), AllPlanes, ZPixmap);
    // A failed read gives -1, which a caller expecting 0 differences also sees as a failure.
    if (!image) return -1;
    int differences = 0;
    for (int y = 0; y < d.height(); ++y) {
        for (int x = 0; x < d.width(); ++x) {
            // Only the 24 colour bits are kept from the screen. The face's pixel is compared
            // whole, so its top byte has to be 0 to match.
            const uint32_t shown = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
            // The image starts at the area's corner but the face at the window's, hence the added
            // d.top and d.left. Rows of the face are exactly face.width pixels apart.
            differences += shown != face.pixels[static_cast<size_t>(d.top + y) * face.width + d.left + x];
        }
    }
    XDestroyImage(image);
    return differences;
}

// The face an in-process editor of the same record draws at `scale`, showing key `key`.
std::vector<uint32_t> FaceOf(const std::vector<uint8_t>& chunk, int scale, uint8_t key, platform::PixelBuffer& buffer) {
    Instance same;
    same.plug().setChunk(const_cast<uint8_t*>(chunk.data()), static_cast<int32_t>(chunk.size()), false);
    EditorForm form(
        same.instrument(),
        [](const platform::PixelBuffer& b, platform::WindowEvents&) { return std::make_unique<HeadlessWindow>(b); },
        MakeStandardPanel, scale);
    // The shown key is set in the form's state before the repaint, so that panels depending on it
    // draw the same key as the window under test.
    form.state.curPattern = key;
    form.Repaint({0, 0, layout::kFormWidth, layout::kFormHeight});
    const platform::PixelBuffer face = form.backBuffer();
    // The back buffer belongs to the form, which dies on return, so the pixels are copied out.
    // `buffer` therefore carries only the size, with a null pointer; the caller joins it with the
    // returned vector.
    std::vector<uint32_t> pixels(face.pixels, face.pixels + static_cast<size_t>(face.width) * face.height);
    buffer = {nullptr, face.width, face.height};
    return pixels;
}

class X11ScaleTest : public ::testing::Test {
protected:
    // At scale 2 the host window is 1588 by 839 pixels, more than the default screen of 1024 by
    // 768 holds. The server stands before `display`, whose initializer uses it.
    XServer server{"1700x900x24"};
    Display* display = server.display();
    zhost::testing::TempFolder folder;
};

TEST_F(X11ScaleTest, TheSameGestureAtTheDoubledPlacesEditsTheRecordAsAtScaleOne) {
    WriteLoop(folder.File("loop.wav"), 40000);
    zhost::HostState host;
    host.tempo.reset();
    std::vector<uint8_t> start;
    {
        // One untouched record serves both passes, so any difference between the results comes
        // from the scale alone.
        auto fresh = zhost::Instance::Create(Library(), host);
        ASSERT_TRUE(fresh);
        start = fresh->GetChunk();
    }
    zhost::testing::WriteTextAt(start, zhost::testing::kWavePathAt, kWavePathSize, folder.File("loop.wav"));

    std::vector<uint8_t> edited[2];
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // Made anew in each pass and before OpenEditor, so each plug-in instance meets its own
        // scale.
        ConfigFolder settings("EditorScale=" + std::to_string(scale) + "\n");
        Opened opened = OpenEditor(display, host, start);
        ASSERT_NE(opened.child, 0u);
        EXPECT_EQ(opened.rect.right, 794 * scale);
        EXPECT_EQ(opened.rect.bottom, 417 * scale);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, opened.child, &attributes);
        EXPECT_EQ(attributes.width, layout::kFormWidth * scale);
        EXPECT_EQ(attributes.height, layout::kFormHeight * scale);
        const auto idle = [&] { opened.plugin->Dispatch(vst2::effEditIdle); };
        // Builds a condition for PumpUntil that fetches a fresh chunk on every poll. The type of
        // `value` decides how many bytes are read, so callers pass int32_t or float to match the
        // field. `at` and `value` are copied since they are gone when the condition runs.
        const auto chunkSays = [&](size_t at, auto value) {
            return [&, at, value] { return ReadAt<decltype(value)>(opened.plugin->GetChunk(), at) == value; };
        };

        Pointer pointer(display, scale);
        // The part count dragged from the 16 cell to the 4 cell, the bars clicked to 5,
        // the tempo's hundreds digit pushed up a notch.
        pointer.Press(layout::kControls, 12 * 13 + 6, 33);
        // Cells are 13 pixels wide and the first stands for 4 parts: the press at 162 is in the
        // middle of cell 12, which is 16 parts, and the drag ends at 2, in cell 0.
        for (const int x : {120, 60, 2}) pointer.MoveTo(layout::kControls, x, 33);
        pointer.Release();
        EXPECT_TRUE(PumpUntil(idle, chunkSays(zhost::testing::kPartCountAt, int32_t{4})));
        // 4 * 13 + 6 = 58 is the middle of the fifth cell, which stands for 5 bars.
        pointer.Click(layout::kControls, 4 * 13 + 6, 52);
        EXPECT_TRUE(PumpUntil(idle, chunkSays(zhost::testing::kBarsAt, int32_t{5})));
        pointer.Press(layout::kControls, 4, 70);
        // Six face pixels upwards make one notch: the record's 120 becomes 220.
        pointer.MoveTo(layout::kControls, 4, 64);
        pointer.Release();
        EXPECT_TRUE(PumpUntil(idle, chunkSays(zhost::testing::kTempoAt, 220.0f)));
        // Key 4 chosen, its scratch dragged to 59/128.
        const Rect key4 = keyboard::kKeys[keyboard::kBlackKeys + 2].hit;
        // The table lists the black keys first, so index and key number differ; this catches a
        // reordered table before the click lands on another key.
        ASSERT_EQ(keyboard::kKeys[keyboard::kBlackKeys + 2].key, 4);
        pointer.Click(layout::kChooser, (key4.left + key4.right) / 2, key4.bottom - 10);
        // There is no record field polled for the chosen key, so a few idle rounds let the click
        // arrive before the scratch is pressed.
        for (int i = 0; i < 5; ++i) idle();
        pointer.Press(layout::kScratch, 40, 9);
        pointer.MoveTo(layout::kScratch, 75, 9);
        pointer.Release();
        const size_t scratch4 = zhost::testing::PatternAt(4) + 0x1A0;
        // 59/128 is exact in a float, so comparing with == is sound.
        EXPECT_TRUE(PumpUntil(idle, chunkSays(scratch4, 59.0f / 128.0f)));
        // PumpUntil returns as soon as the record holds the value, which may be before the window
        // is painted; these rounds let the screen catch up with the record.
        for (int i = 0; i < 20; ++i) idle();

        // The control panel on the screen is the panel drawn at this scale for the edited record.
        edited[scale - 1] = opened.plugin->GetChunk();
        platform::PixelBuffer size{};
        // `face` owns the pixels that `buffer` below points to, so it must live through both
        // comparisons.
        const std::vector<uint32_t> face = FaceOf(edited[scale - 1], scale, 4, size);
        const platform::PixelBuffer buffer{face.data(), size.width, size.height};
        EXPECT_EQ(size.width, layout::kFormWidth * scale);
        EXPECT_EQ(DifferencesInArea(display, opened.child, buffer, layout::kControls, scale), 0);
        EXPECT_EQ(DifferencesInArea(display, opened.child, buffer, layout::kScratch, scale), 0);
        Close(display, opened);
    }
    // Without this check, gestures that missed at both scales would leave two equal records and
    // the next line would pass.
    EXPECT_NE(edited[0], start);
    EXPECT_EQ(edited[0], edited[1]);
    EXPECT_EQ(XServer::errors, 0);
}

// Replaces the whole RESOURCE_MANAGER property of the root window, so nothing of an earlier case
// remains. The XSync makes sure the server has it before the plug-in connects on its own.
void SetScreenResources(Display* display, const std::string& resources) {
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.c_str()), static_cast<int>(resources.size()));
    XSync(display, False);
}

TEST_F(X11ScaleTest, WithoutASettingTheScreensXftDpiChooses) {
    // Measured against the usual 96 dpi, 192 is 2 and 144 is 1.5, both giving scale 2, while 120
    // is 1.25 and gives 1. Resources without Xft.dpi give 1, a settings file without EditorScale
    // leaves the choice to the screen, and EditorScale=1 wins over 192 dpi.
    const struct {
        const char* resources;
        const char* settings;
        int width;
    } cases[] = {
        {"Xft.dpi:\t192\n", "", 2 * 794},
        {"Xft.antialias:\t1\nXft.dpi:\t144\n", "PresetPath=/p\n", 2 * 794},
        {"Xft.dpi:\t120\n", "", 794},
        {"Xcursor.size:\t48\n", "", 794},
        {"Xft.dpi:\t192\n", "EditorScale=1\n", 794},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources);
        SetScreenResources(display, c.resources);
        ConfigFolder settings(c.settings);
        zhost::HostState host;
        auto plugin = zhost::Instance::Create(Library(), host);
        ASSERT_TRUE(plugin);
        vst2::ERect* rect = nullptr;
        // The size is asked without opening the editor: the scale must already be settled at this
        // point.
        ASSERT_EQ(plugin->Dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->right, c.width);
        // The integer division gives the scale back: 1588 / 794 = 2, so 834 is expected.
        EXPECT_EQ(rect->bottom, c.width / 794 * 417);
    }
}

}  // namespace
}  // namespace zendrik::testing
