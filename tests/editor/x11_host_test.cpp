// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as hosts use it, in a real X server: the rectangle asked for
// first, a program the host loads while the editor is open, close and reopen,
// and handles from the host that are no window, or stop being one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/host/test_host.h"
#include "tests/host/wav_fixture.h"
// X11's macros come last, after every header that uses such names.
#include <X11/Xutil.h>
#include "x_host_window.h"

namespace zendrik::testing {
namespace {

using zhost::testing::Library;
using zhost::testing::WriteAt;
using zhost::testing::WriteTextAt;

constexpr int kWidth = 794;
constexpr int kHeight = 417;
constexpr int kInfoLineTop = 399;  // the info line's row band, 14 rows high
constexpr int kInfoLineBottom = 413;

void* Handle(XID id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

using Face = std::vector<uint32_t>;  // kWidth x kHeight pixels, 0xRRGGBB

Face FaceOf(Display* display, Window window) {
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    Face face;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) face.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return face;
}

bool RowsDiffer(const Face& a, const Face& b, int top, int bottom) {
    return !std::equal(a.begin() + top * kWidth, a.begin() + bottom * kWidth, b.begin() + top * kWidth);
}

class X11HostTest : public ::testing::Test {
protected:
    void SetUp() override { plugin->Start(44100.0f, 512); }

    // The face once the host's idle requests no longer change it.
    Face SettledFace(Window editor) {
        Face face = FaceOf(display, editor);
        for (int round = 0; round < 100; ++round) {
            plugin->Dispatch(vst2::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            Face next = FaceOf(display, editor);
            if (next == face) return face;
            face = std::move(next);
        }
        ADD_FAILURE() << "the editor's face never settled";
        return face;
    }

    Window OpenEditor(Window parent) {
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, Handle(parent)), 1);
        const std::vector<Window> children = Children(display, parent);
        EXPECT_EQ(children.size(), 1u);
        return children.empty() ? 0 : children[0];
    }

    XServer server;
    Display* display = server.display();
    zhost::HostState host;
    std::unique_ptr<zhost::Instance> plugin = zhost::Instance::Create(Library(), host);
};

// What Ardour and MusE do: the rectangle, open, a program from the host's own
// preset menu while the editor shows, close, open again.
TEST_F(X11HostTest, AProgramLoadedWhileTheEditorIsOpenRepaintsTheWholeFace) {
    vst2::ERect* rect = nullptr;
    ASSERT_EQ(plugin->Dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kWidth);
    EXPECT_EQ(rect->bottom - rect->top, kHeight);

    const Window parent = HostWindow(display, 0);
    const Window editor = OpenEditor(parent);
    ASSERT_NE(editor, 0u);
    const Face before = SettledFace(editor);

    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("program.wav");
    zhost::testing::WriteWave16(loop, 2, 44100, 44100,
                                [](int c, int i) { return static_cast<int16_t>((i % 400) * 60 - c * 9000); });
    std::vector<uint8_t> program = plugin->GetChunk();
    WriteTextAt(program, zhost::testing::kWavePathAt, 525, loop);
    WriteTextAt(program, zhost::testing::kNameAt, 27, "Host Program");
    WriteAt<int32_t>(program, zhost::testing::kPartCountAt, 8);
    WriteAt<int32_t>(program, zhost::testing::kBarsAt, 2);
    WriteAt<float>(program, zhost::testing::kTempoAt, 95.0f);
    ASSERT_EQ(plugin->SetChunk(program), 1);
    const Face loaded = SettledFace(editor);
    EXPECT_TRUE(RowsDiffer(before, loaded, kInfoLineTop, kInfoLineBottom))
        << "the info line still shows the old program";

    // A face painted afresh for the new program is the face the open editor shows.
    plugin->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(Children(display, parent).empty());
    const Window reopened = OpenEditor(parent);
    ASSERT_NE(reopened, 0u);
    const Face fresh = SettledFace(reopened);
    EXPECT_TRUE(fresh == loaded) << "the open editor showed part of the old program";

    plugin->Dispatch(vst2::effEditClose);
    XDestroyWindow(display, parent);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// Handles that are no window get no editor, and no X error reaches the
// process's handler (Xlib's default one ends the host).
TEST_F(X11HostTest, AParentThatIsNoWindowGetsNoEditorAndNoError) {
    const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 8, 8, 24);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    for (const XID handle : {XID{pixmap}, XID{gone}, XID{0x7FFFFFF0}}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, Handle(handle)), 0);
        plugin->Dispatch(vst2::effEditIdle);
        plugin->Dispatch(vst2::effEditClose);
    }
    XFreePixmap(display, pixmap);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);

    const Window parent = HostWindow(display, 0);  // a real window afterwards still gets one
    EXPECT_NE(OpenEditor(parent), 0u);
    plugin->Dispatch(vst2::effEditClose);
    XDestroyWindow(display, parent);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// Hosts destroy their window before they close the editor, or while it is open.
TEST_F(X11HostTest, AParentDestroyedUnderTheEditorCausesNoError) {
    const Window destroyed = HostWindow(display, 0);
    ASSERT_NE(OpenEditor(destroyed), 0u);
    XDestroyWindow(display, destroyed);
    XSync(display, False);
    plugin->Dispatch(vst2::effEditIdle);
    plugin->Dispatch(vst2::effEditClose);

    const Window parent = HostWindow(display, 0);
    ASSERT_NE(OpenEditor(parent), 0u);
    plugin->Dispatch(vst2::effEditClose);
    XDestroyWindow(display, parent);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// A drag whose source window is gone before the editor answers it: the
// editor's questions and replies to it fail, and no error reaches the process.
TEST_F(X11HostTest, ADragFromAVanishedSourceCausesNoError) {
    const Window parent = HostWindow(display, 0);
    const Window editor = OpenEditor(parent);
    ASSERT_NE(editor, 0u);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, gone);
    const auto send = [&](const char* type, long l1, long l2) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = editor;
        event.xclient.message_type = XInternAtom(display, type, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(gone);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        XSendEvent(display, editor, False, NoEventMask, &event);
        XSync(display, False);
        for (int i = 0; i < 5; ++i) plugin->Dispatch(vst2::effEditIdle);
    };
    send("XdndEnter", 5L << 24 | 1, 0);  // more than three types: the editor reads the source's list
    send("XdndPosition", 0, 10 << 16 | 10);
    send("XdndDrop", 0, 0);
    plugin->Dispatch(vst2::effEditClose);
    XDestroyWindow(display, parent);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

}  // namespace
}  // namespace zendrik::testing
