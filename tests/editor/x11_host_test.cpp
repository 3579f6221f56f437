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
#include "x_server.h"
#include <X11/Xutil.h>

namespace zendrik::testing {
namespace {

using zhost::testing::Library;
using zhost::testing::ReadAt;
using zhost::testing::WriteAt;
using zhost::testing::WriteTextAt;

constexpr int kWidth = 794;
constexpr int kHeight = 417;
constexpr int kInfoLineTop = 399;  // the info line's row band, 14 rows high
constexpr int kInfoLineBottom = 413;

class HostWindow {
public:
    explicit HostWindow(Display* display) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 450, 0, 0,
                                      BlackPixel(display, 0));
        XSelectInput(display, window_, StructureNotifyMask);
        XMapWindow(display, window_);
        XEvent event;
        do {
            XWindowEvent(display, window_, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
    }
    ~HostWindow() { Destroy(); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void* handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
    void Destroy() {
        if (window_) XDestroyWindow(display_, window_);
        window_ = 0;
        XSync(display_, False);
    }

    std::vector<Window> Children() const {
        XSync(display_, False);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, window_, &root, &parent, &children, &count);
        std::vector<Window> list(children, children + count);
        if (children) XFree(children);
        return list;
    }

private:
    Display* display_;
    Window window_ = 0;
};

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

    Window OpenEditor(const HostWindow& parent) {
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, parent.handle()), 1);
        const std::vector<Window> children = parent.Children();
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

    HostWindow parent(display);
    const Window editor = OpenEditor(parent);
    ASSERT_NE(editor, 0u);
    const Face before = SettledFace(editor);

    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("program.wav");
    zhost::testing::WriteWave16(loop, 2, 44100, 44100, [](int c, int i) { return static_cast<int16_t>((i % 400) * 60 - c * 9000); });
    std::vector<uint8_t> program = plugin->GetChunk();
    WriteTextAt(program, zhost::testing::kWavePathAt, 525, loop);
    WriteTextAt(program, zhost::testing::kNameAt, 27, "Host Program");
    WriteAt<int32_t>(program, zhost::testing::kPartCountAt, 8);
    WriteAt<int32_t>(program, zhost::testing::kBarsAt, 2);
    WriteAt<float>(program, zhost::testing::kTempoAt, 95.0f);
    WriteAt<uint32_t>(program, zhost::testing::kRefreshAt, 0);  // as hosts store records
    ASSERT_EQ(plugin->SetChunk(program), 1);
    const Face loaded = SettledFace(editor);
    EXPECT_TRUE(RowsDiffer(before, loaded, kInfoLineTop, kInfoLineBottom)) << "the info line still shows the old program";

    // A face painted afresh for the new program is the face the open editor shows.
    plugin->Dispatch(vst2::effEditClose);
    EXPECT_TRUE(parent.Children().empty());
    const Window reopened = OpenEditor(parent);
    ASSERT_NE(reopened, 0u);
    const Face fresh = SettledFace(reopened);
    EXPECT_TRUE(fresh == loaded) << "the open editor showed part of the old program";
    EXPECT_EQ(ReadAt<uint32_t>(plugin->GetChunk(), zhost::testing::kRefreshAt), 0u) << "the refresh was served";

    plugin->Dispatch(vst2::effEditClose);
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
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(handle))), 0);
        plugin->Dispatch(vst2::effEditIdle);
        plugin->Dispatch(vst2::effEditClose);
    }
    XFreePixmap(display, pixmap);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);

    HostWindow parent(display);  // a real window afterwards still gets one
    EXPECT_NE(OpenEditor(parent), 0u);
    plugin->Dispatch(vst2::effEditClose);
    EXPECT_EQ(XServer::errors, 0);
}

// Hosts destroy their window before they close the editor, or while it is open.
TEST_F(X11HostTest, AParentDestroyedUnderTheEditorCausesNoError) {
    {
        HostWindow parent(display);
        ASSERT_NE(OpenEditor(parent), 0u);
        parent.Destroy();
        plugin->Dispatch(vst2::effEditIdle);
        plugin->Dispatch(vst2::effEditClose);
    }
    HostWindow parent(display);
    ASSERT_NE(OpenEditor(parent), 0u);
    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

}  // namespace
}  // namespace zendrik::testing
