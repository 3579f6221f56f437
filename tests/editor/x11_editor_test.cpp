// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real X server: opened by the host's request as a child of
// a window the test makes as a host would, its face on the screen, mouse
// presses and drags through XTest, and a file dropped with XDND from a drag
// source of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "editor/kit/png_file.h"
#include "form_fixture.h"
#include "tests/host/test_host.h"
// X11's macros (None, KeyPress, ...) come last, after every header that uses such names.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include "x_host_window.h"

namespace zendrik::testing {
namespace {

using zhost::testing::Library;

// A pixel of a depth-24 window carries no colour in its top byte, so the mask leaves plain
// 0x00RRGGBB to compare with. XGetImage needs the spot to lie inside a viewable window.
uint32_t PixelOf(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Pixels of the window's top rows that differ from `face` (0x00RRGGBB at x, y).
int DifferencesFrom(Display* display, Window window, const std::function<uint32_t(int, int)>& face) {
    // One request fetches the whole area; asking pixel by pixel would take 794 * 390 round trips
    // to the server. The window has to be viewable and at least this large, or the request fails.
    XImage* image = XGetImage(display, window, 0, 0, 794, 390, AllPlanes, ZPixmap);
    int differences = 0;
    for (int y = 0; y < 390; ++y) {
        for (int x = 0; x < 794; ++x) {
            // The comparison is a bool and adds 0 or 1. Only the screen's pixel is masked here, so
            // the face function has to return colours whose top byte is already zero.
            differences += (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF) != face(x, y);
        }
    }
    XDestroyImage(image);
    return differences;
}

// Pixels of the window's top rows that differ from the background bitmap.
int DifferencesFromBackground(Display* display, Window window) {
    const std::optional<Image> background = ReadPngFile(ZENDRIK_SOURCE_DIR "/resources/background.png");
    // A bitmap that cannot be read gives -1, which a wait for 0 differences cannot mistake for a
    // match.
    if (!background) return -1;
    return DifferencesFrom(display, window, [&](int x, int y) { return background->at(x, y) & 0xFFFFFF; });
}

// The face a headless editor of a new instance draws.
std::vector<uint32_t> NewEditorFace() {
    // The pixels are copied into the returned vector before the local editor, and then its
    // instance, are destroyed on return.
    Instance fresh;
    Editor editor(fresh, false);
    const platform::PixelBuffer face = editor.form->backBuffer();
    return {face.pixels, face.pixels + static_cast<size_t>(face.width) * face.height};
}

// The face is stored row by row, 794 pixels to a row, and needs at least 390 rows. The pixel at x
// 10, y 2 is element 2 * 794 + 10 = 1598.
int DifferencesFromFace(Display* display, Window window, const std::vector<uint32_t>& face) {
    return DifferencesFrom(display, window, [&](int x, int y) { return face[static_cast<size_t>(y) * 794 + x]; });
}

class X11EditorTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the server has to stand before
    // the display that is taken from it.
    XServer server;
    Display* display = server.display();
};

TEST_F(X11EditorTest, TheHostsEditorRequestsOpenShowAndCloseAChildWindow) {
    zhost::HostState host;
    auto plugin = zhost::Instance::Create(Library(), host);
    ASSERT_TRUE(plugin);
    plugin->Start(44100.0f, 512);
    vst2::ERect* rect = nullptr;
    // The plug-in answers by storing the address of a rectangle in rect, so the test passes the
    // address of its pointer and frees nothing.
    plugin->Dispatch(vst2::effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 794);
    EXPECT_EQ(rect->bottom - rect->top, 417);

    const Window window = HostWindow(display, 0);
    // The parent travels as the window's ID number in the bits of a pointer. It is not an address,
    // and nothing may read through it.
    void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(window));
    EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, parent), 1);
    EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, parent), 1);
    const std::vector<Window> children = Children(display, window);
    ASSERT_EQ(children.size(), 1u);  // opening twice leaves one form
    const auto idle = [&] { plugin->Dispatch(vst2::effEditIdle); };
    const std::vector<uint32_t> face = NewEditorFace();
    // The child need not show its face as soon as it opens, so the wait repeats effEditIdle until
    // the screen equals what a headless editor of a new instance drew.
    EXPECT_TRUE(PumpUntil(idle, [&] { return DifferencesFromFace(display, children[0], face) == 0; }))
        << DifferencesFromFace(display, children[0], face) << " pixels differ from the face";

    plugin->Dispatch(vst2::effEditClose);
    // No idle call comes between, so the close itself has to remove the child before it returns.
    EXPECT_TRUE(Children(display, window).empty());
    plugin->Dispatch(vst2::effEditClose);  // closing a closed editor does nothing

    EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, parent), 1);
    EXPECT_EQ(Children(display, window).size(), 1u);
    plugin.reset();  // the instance closes with its editor open
    // The parent window is still there and would list a child left behind by the destroyed
    // instance.
    EXPECT_TRUE(Children(display, window).empty());
    XDestroyWindow(display, window);
    // X reports errors some time after the request that caused them. The sync waits until the
    // server has worked through this connection's requests, so their errors are counted before the
    // check.
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// The test's drag source: it owns the XDND selection and answers for the uri-list.
class DragSource {
public:
    // The window is never mapped. It serves as the owner of the selection and as the address to
    // which the drop target sends its replies.
    DragSource(Display* display, std::string uriList)
        : display_(display),
          uriList_(std::move(uriList)),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)) {
        selection_ = Atom("XdndSelection");
        // The server sends a SelectionRequest to the owner when the target asks for the dropped
        // data, so ownership has to be taken before the drag begins.
        XSetSelectionOwner(display_, selection_, window_, CurrentTime);
    }
    // Destroying the owner window also gives up the selection.
    ~DragSource() { XDestroyWindow(display_, window_); }

    ::Atom Atom(const char* name) const { return XInternAtom(display_, name, False); }

    // Sends one XDND client message. The first of its five longs names the source window, which
    // tells the target whom to answer; the meaning of l1 to l4 depends on the type.
    void Send(Window target, const char* type, long l1, long l2, long l3, long l4) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = Atom(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        // With an empty event mask and no propagation, the event goes to the client that created
        // the target window, whatever events that client has selected.
        XSendEvent(display_, target, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Answers selection requests; the last client message from the target is kept.
    void Serve() {
        // XNextEvent blocks on an empty queue, so XPending is asked first. That lets Serve run
        // inside a pump that also has to give the editors their turn.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage) {
                last = event.xclient;
            } else if (event.type == SelectionRequest) {
                Answer(event.xselectionrequest);
            }
        }
    }

    // Zeroed at the start, so its message type equals no atom until the target has answered. A
    // later reply overwrites an earlier one, so the test waits for each reply by its type.
    XClientMessageEvent last{};

private:
    void Answer(const XSelectionRequestEvent& request) {
        // The data has to be in the requestor's property before SelectionNotify goes out, because
        // the requestor reads the property when that event arrives.
        XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList_.data()), static_cast<int>(uriList_.size()));
        XEvent notify{};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
        XFlush(display_);
    }

    Display* display_;
    std::string uriList_;
    Window window_;
    ::Atom selection_;
};

TEST_F(X11EditorTest, AFileDroppedOnOneOfTwoEditorsBecomesThatInstancesLoop) {
    zhost::testing::TempFolder folder;
    const std::string wave = folder.File("drum loop.wav");
    WriteLoop(wave, 6000);
    zhost::HostState host;
    auto first = zhost::Instance::Create(Library(), host);
    auto second = zhost::Instance::Create(Library(), host);
    ASSERT_TRUE(first && second);
    const Window firstWindow = HostWindow(display, 0);
    const Window secondWindow = HostWindow(display, 100);
    ASSERT_EQ(first->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(firstWindow))),
              1);
    ASSERT_EQ(second->Dispatch(vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(secondWindow))),
              1);
    const Window target = Children(display, secondWindow).at(0);
    // Kept so that the end of the test can show that the drop left the other instance's path as it
    // was.
    const std::string firstWave = zhost::testing::TextAt(first->GetChunk(), zhost::testing::kWavePathAt);

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* version = nullptr;
    // The length of 1 counts 32-bit units, room for the single version number that XdndAware
    // holds.
    XGetWindowProperty(display, target, XInternAtom(display, "XdndAware", False), 0, 1, False, XA_ATOM, &type, &format,
                       &count, &rest, &version);
    ASSERT_NE(version, nullptr);
    // Xlib hands out format 32 data as an array of long, even where a long has 64 bits, so the
    // value is read through a long pointer.
    EXPECT_EQ(*reinterpret_cast<long*>(version), 5);
    XFree(version);

    // Two files: the last one wins. The space in the name arrives percent-encoded.
    DragSource source(display, "file:///nowhere/first.wav\r\nfile://" + std::string(wave.substr(0, wave.find("drum"))) +
                                   "drum%20loop.wav\r\n");
    // Everything runs on one thread. The target can finish the drop only when the source answers
    // its selection request, so each round serves the editors and then the source.
    const auto pump = [&] {
        first->Dispatch(vst2::effEditIdle);
        second->Dispatch(vst2::effEditIdle);
        source.Serve();
    };
    // The protocol version 5 sits in the top byte. The lowest bit is clear, which means that the
    // message itself lists the types, at most three: here text/uri-list and two empty places.
    source.Send(target, "XdndEnter", 5L << 24, static_cast<long>(source.Atom("text/uri-list")), 0, 0);
    // The third long packs the pointer's place on the root window, x in the high 16 bits and y in
    // the low: 150,150 is 0x00960096.
    source.Send(target, "XdndPosition", 0, (150L << 16) | 150, CurrentTime,
                static_cast<long>(source.Atom("XdndActionCopy")));
    ASSERT_TRUE(PumpUntil(pump, [&] { return source.last.message_type == source.Atom("XdndStatus"); }));
    EXPECT_EQ(source.last.data.l[1] & 1, 1);  // accepted
    // The drop is sent only after the status message has accepted the position, the order that
    // XDND asks for.
    source.Send(target, "XdndDrop", 0, CurrentTime, 0, 0);
    ASSERT_TRUE(PumpUntil(pump, [&] { return source.last.message_type == source.Atom("XdndFinished"); }));
    EXPECT_EQ(source.last.data.l[1] & 1, 1);

    const std::vector<uint8_t> chunk = second->GetChunk();
    EXPECT_EQ(zhost::testing::TextAt(chunk, zhost::testing::kWavePathAt), wave);
    EXPECT_EQ(zhost::testing::ReadAt<int32_t>(chunk, zhost::testing::kWaveLengthAt), 6000);
    EXPECT_EQ(zhost::testing::TextAt(first->GetChunk(), zhost::testing::kWavePathAt), firstWave);

    first->Dispatch(vst2::effEditClose);
    second.reset();
    first.reset();
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// A panel that writes down its mouse events and marks each press in lime.
class InkPanel : public RecordingPanel {
public:
    InkPanel(FormServices& form, PanelId id, std::vector<std::string>& log)
        : RecordingPanel(id, log), form_(form), id_(id) {}
    void MouseDown(const platform::MouseEvent& e) override {
        RecordingPanel::MouseDown(e);
        // The square reaches two pixels to each side of the press, so a press at 20,30 inks x 18
        // to 22 and y 28 to 32, 25 pixels in all.
        form_.PanelCanvas(id_).FillRect(RectAt(e.x - 2, e.y - 2, 5, 5), kLime);
    }

private:
    FormServices& form_;
    PanelId id_;
};

TEST_F(X11EditorTest, PressesAndDragsReachTheirPanelWithCaptureAndShift) {
    Instance instance;
    const Window window = HostWindow(display, 0);
    std::vector<std::string> log;
    // The form takes its window and its panels from these two callbacks. Both hold references to
    // locals, and log is declared before the form so that it outlives the panels that write to it.
    EditorForm form(
        instance.instrument(),
        [&](const platform::PixelBuffer& buffer, platform::WindowEvents& events) {
            return platform::OpenChildWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(window)), buffer, events);
        },
        [&](PanelContext& context, PanelId id) -> std::unique_ptr<Panel> {
            auto panel = std::make_unique<InkPanel>(context.form, id, log);
            panel->set_visible(id != PanelId::kPresetList);
            return panel;
        });
    ASSERT_TRUE(form.HasWindow());
    const Window child = Children(display, window).at(0);
    // The wait ends on the bare background, which makes the later count of differing pixels a
    // count of ink alone.
    ASSERT_TRUE(PumpUntil([&] { form.Idle(); }, [&] { return DifferencesFromBackground(display, child) == 0; }));
    // Drops whatever the panels noted while the form opened, so that the log holds only the input
    // below.
    log.clear();

    const Rect c = layout::kControls;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    // XTest moves in screen coordinates. Adding only the panel's offset works because the child's
    // corner lies at the screen's corner.
    XTestFakeMotionEvent(display, 0, c.left + 20, c.top + 30, 0);
    // Shift is down for the press alone and is released before the move, so the down entry has to
    // carry the Shift flag and the move entry must not.
    XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeKeyEvent(display, shift, False, 0);
    XTestFakeMotionEvent(display, 0, c.left + 400, c.top + 60, 0);  // out over the keyboard
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    // The release is the last input sent, so once its entry ends the log the earlier ones have
    // arrived as well.
    ASSERT_TRUE(PumpUntil([&] { form.Idle(); }, [&] { return !log.empty() && log.back().starts_with("up"); }));
    const auto down = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("down"); });
    ASSERT_NE(down, log.end());
    EXPECT_EQ(*down, "down 8 20,30 " + std::to_string(platform::kLeftHeld | platform::kShift));
    // At least down, move and up have to be there before the entry next to last is read.
    ASSERT_GE(log.end() - down, 3);
    // The move and the release lie outside the pressed panel, yet carry its number 8 and
    // coordinates counted from its corner: the press has captured the mouse.
    EXPECT_EQ(log[log.size() - 2], "move 8 400,60 " + std::to_string(platform::kLeftHeld));
    EXPECT_EQ(log.back(), "up 8 400,60 0");
    // The press's ink reached the screen, and only there did the face change.
    EXPECT_EQ(PixelOf(display, child, c.left + 20, c.top + 30), kLime);
    // Exactly the 5 by 5 square of the press differs, so neither the move nor the release drew
    // anything.
    EXPECT_EQ(DifferencesFromBackground(display, child), 25);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

}  // namespace
}  // namespace zendrik::testing
