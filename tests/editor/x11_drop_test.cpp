// SPDX-License-Identifier: GPL-3.0-or-later
// Drops from drag sources that look only at top-level windows for XdndAware,
// as GTK's do: the host's top-level names the editor as its XDND proxy while
// the editor is open; when the host takes drops there itself, what happens
// outside the editor goes on to the host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "form_fixture.h"
#include "tests/host/test_host.h"
#include "tests/host/wav_fixture.h"
// X11's macros come last, after every header that uses such names.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include "x_host_window.h"

namespace zendrik::testing {
namespace {

using zhost::testing::Library;

void* Handle(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

std::optional<long> PropertyOf(Display* display, Window window, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, type, &actual, &format, &count,
                       &rest, &data);
    std::optional<long> value;
    if (data && count == 1) value = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return value;
}

std::optional<long> AwareOf(Display* display, Window window) {
    return PropertyOf(display, window, "XdndAware", XA_ATOM);
}
std::optional<long> ProxyOf(Display* display, Window window) {
    return PropertyOf(display, window, "XdndProxy", XA_WINDOW);
}

class X11DropTest : public ::testing::Test {
protected:
    Window OpenEditor(Window parent) {
        EXPECT_EQ(plugin->Dispatch(vst2::effEditOpen, 0, 0, Handle(parent)), 1);
        const std::vector<Window> children = Children(display, parent);
        return children.empty() ? None : children[0];
    }
    void Idle() {
        plugin->Dispatch(vst2::effEditIdle);
        XSync(display, False);
    }
    Window ChildWindow(Window parent, int x, int y, int width, int height) {
        const Window window = XCreateSimpleWindow(display, parent, x, y, static_cast<unsigned>(width),
                                                  static_cast<unsigned>(height), 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }

    XServer server;
    Display* display = server.display();
    zhost::HostState host;
    std::unique_ptr<zhost::Instance> plugin = zhost::Instance::Create(Library(), host);
};

TEST_F(X11DropTest, TheHostsTopLevelProxiesToTheEditorOnlyWhileItIsOpen) {
    const Window topLevel = HostWindow(display, 0);
    const Window socket = ChildWindow(topLevel, 0, 30, 794, 417);  // the host's own frame around the editor
    const Window editor = OpenEditor(socket);
    XSync(display, False);
    EXPECT_EQ(AwareOf(display, topLevel), 5);
    EXPECT_EQ(ProxyOf(display, topLevel), static_cast<long>(editor));
    EXPECT_EQ(ProxyOf(display, editor), static_cast<long>(editor));  // a proxy names itself
    EXPECT_FALSE(AwareOf(display, socket));

    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_FALSE(AwareOf(display, topLevel));
    EXPECT_FALSE(ProxyOf(display, topLevel));
    EXPECT_EQ(XServer::errors, 0);
}

void MarkAware(Display* display, Window window, long version) {
    XChangeProperty(display, window, XInternAtom(display, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XSync(display, False);
}

// A host that takes drops on its top-level keeps its XdndAware (here an
// older version) while the editor is its proxy, and has it alone again after.
// A top-level with a proxy of its own keeps that one.
TEST_F(X11DropTest, AHostsOwnDropSupportStaysAsItIs) {
    const Window topLevel = HostWindow(display, 0);
    MarkAware(display, topLevel, 4);
    const Window editor = OpenEditor(topLevel);
    Idle();
    EXPECT_EQ(AwareOf(display, topLevel), 4);
    EXPECT_EQ(ProxyOf(display, topLevel), static_cast<long>(editor));
    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_EQ(AwareOf(display, topLevel), 4);
    EXPECT_FALSE(ProxyOf(display, topLevel));

    const Window proxied = HostWindow(display, 100);
    const Window hostsProxy = ChildWindow(proxied, 0, 0, 10, 10);
    XChangeProperty(display, proxied, XInternAtom(display, "XdndProxy", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hostsProxy), 1);
    MarkAware(display, proxied, 5);
    OpenEditor(proxied);
    Idle();
    EXPECT_EQ(ProxyOf(display, proxied), static_cast<long>(hostsProxy));
    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_EQ(ProxyOf(display, proxied), static_cast<long>(hostsProxy));
    EXPECT_EQ(AwareOf(display, proxied), 5);
    EXPECT_EQ(XServer::errors, 0);
}

// A drag source on a connection of its own that found the host's top-level
// and sends to its proxy, as the protocol says; it keeps what comes back.
class ProxySource {
public:
    explicit ProxySource(Window topLevel)
        : display_(XOpenDisplay(nullptr)),
          topLevel_(topLevel),
          window_(XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0)) {}
    ~ProxySource() { XCloseDisplay(display_); }
    ProxySource(const ProxySource&) = delete;
    ProxySource& operator=(const ProxySource&) = delete;

    Window window() const { return window_; }
    Atom AtomOf(const char* name) const { return XInternAtom(display_, name, False); }

    void Send(Window proxy, const char* type, long l2 = 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = topLevel_;
        event.xclient.message_type = AtomOf(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(window_);
        if (std::string(type) == "XdndEnter") {
            event.xclient.data.l[1] = 5L << 24;
            event.xclient.data.l[2] = static_cast<long>(AtomOf("text/uri-list"));
        } else {
            event.xclient.data.l[2] = l2;
        }
        XSendEvent(display_, proxy, False, NoEventMask, &event);
        XFlush(display_);
    }
    // The types of the client messages that came back since the last call.
    std::vector<Atom> Replies() {
        std::vector<Atom> types;
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage) types.push_back(event.xclient.message_type);
        }
        return types;
    }

private:
    Display* display_;
    Window topLevel_;
    Window window_;
};

// The client messages that reached the host's own connection, and from which source.
std::vector<std::pair<Atom, long>> HostGot(Display* display) {
    std::vector<std::pair<Atom, long>> messages;
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) messages.emplace_back(event.xclient.message_type, event.xclient.data.l[0]);
    }
    return messages;
}

long RootPosition(int x, int y) { return static_cast<long>(x) << 16 | y; }

TEST_F(X11DropTest, OutsideTheEditorAHostThatTakesDropsGetsTheDragAsIfNoProxyWereThere) {
    const Window topLevel = HostWindow(display, 0);
    MarkAware(display, topLevel, 5);
    const Window editor = OpenEditor(ChildWindow(topLevel, 0, 30, 794, 417));  // the host's strip above it
    Idle();
    HostGot(display);
    ProxySource source(topLevel);
    const long source_id = static_cast<long>(source.window());
    const auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
    using Got = std::vector<std::pair<Atom, long>>;

    // What the host has got once `count` messages are there; what the source got besides.
    const auto hostGets = [&](size_t count) {
        Got got;
        PumpUntil(
            [&] {
                Idle();
                const Got more = HostGot(display);
                got.insert(got.end(), more.begin(), more.end());
            },
            [&] { return got.size() >= count; });
        return got;
    };
    const auto sourceGot = [&] {
        usleep(20000);
        Idle();
        return source.Replies();
    };

    source.Send(editor, "XdndEnter");
    source.Send(editor, "XdndPosition", RootPosition(400, 10));  // over the host's strip
    EXPECT_EQ(hostGets(2), (Got{{atom("XdndEnter"), source_id}, {atom("XdndPosition"), source_id}}));
    EXPECT_TRUE(sourceGot().empty());  // the host answers, not the editor

    source.Send(editor, "XdndPosition", RootPosition(400, 200));  // over the editor
    EXPECT_EQ(hostGets(1), (Got{{atom("XdndLeave"), source_id}}));
    std::vector<Atom> replies;
    PumpUntil(
        [&] {
            Idle();
            for (const Atom a : source.Replies()) replies.push_back(a);
        },
        [&] { return !replies.empty(); });
    EXPECT_EQ(replies, std::vector<Atom>{source.AtomOf("XdndStatus")});

    source.Send(editor, "XdndPosition", RootPosition(400, 10));
    source.Send(editor, "XdndDrop");
    EXPECT_EQ(hostGets(3),
              (Got{{atom("XdndEnter"), source_id}, {atom("XdndPosition"), source_id}, {atom("XdndDrop"), source_id}}));
    EXPECT_TRUE(sourceGot().empty());
    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_EQ(XServer::errors, 0);
}

// Some hosts open the editor in a window of their own and only then put that
// window into their plug-in window (Ardour does so for VST 2); a window
// manager puts a top-level into a frame of its own and marks the top-level
// with WM_STATE. The claim follows to the window a drag source finds.
TEST_F(X11DropTest, TheClaimFollowsTheEditorIntoItsHostsTopLevel) {
    const Window loose = HostWindow(display, 0);
    const Window editor = OpenEditor(loose);
    XSync(display, False);
    EXPECT_EQ(ProxyOf(display, loose), static_cast<long>(editor));

    const Window frame = HostWindow(display, 100);  // the window manager's frame
    const Window client = ChildWindow(frame, 0, 20, 800, 430);
    const long normal = 1;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    XChangeProperty(display, client, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);
    XReparentWindow(display, loose, client, 0, 0);
    XSync(display, False);
    EXPECT_TRUE(PumpUntil([&] { Idle(); }, [&] { return ProxyOf(display, client).has_value(); }));
    EXPECT_FALSE(ProxyOf(display, loose));
    EXPECT_FALSE(AwareOf(display, loose));
    EXPECT_EQ(ProxyOf(display, client), static_cast<long>(editor));
    EXPECT_EQ(AwareOf(display, client), 5);
    EXPECT_FALSE(AwareOf(display, frame));

    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_FALSE(ProxyOf(display, client));
    EXPECT_FALSE(AwareOf(display, client));
    EXPECT_EQ(XServer::errors, 0);
}

// tests/editor/gtk_drag_source.py in a process of its own; it dies with the test.
class GtkDragSource {
public:
    GtkDragSource(int x, int y, const std::string& uri) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string left = std::to_string(x);
        const std::string top = std::to_string(y);
        // Debian's own Python, which python3-gi serves, whatever else is first on the PATH.
        const char* argv[] = {"/usr/bin/python3", ZENDRIK_SOURCE_DIR "/tests/editor/gtk_drag_source.py",
                              left.c_str(),       top.c_str(),
                              uri.c_str(),        nullptr};
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            setenv("GDK_BACKEND", "x11", 1);
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        close(fds[1]);
        output_ = fds[0];
        fcntl(output_, F_SETFL, O_NONBLOCK);
    }
    ~GtkDragSource() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    GtkDragSource(const GtkDragSource&) = delete;
    GtkDragSource& operator=(const GtkDragSource&) = delete;

    // Everything the source has printed so far.
    const std::string& Said() {
        char buffer[256];
        ssize_t got = 0;
        while (output_ >= 0 && (got = read(output_, buffer, sizeof buffer)) > 0) said_.append(buffer, got);
        return said_;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string said_;
};

// Into a host's top-level that takes no drops, and into one that does (the
// test's connection is that host; it answers no drag, as a host whose drop
// zones lie elsewhere).
class X11GtkDropTest : public X11DropTest, public ::testing::WithParamInterface<bool> {};

TEST_P(X11GtkDropTest, AWavDraggedFromAGtkSourceOntoTheEditorBecomesTheLoop) {
    zhost::testing::TempFolder folder;
    const std::string wave = folder.File("gtk loop.wav");
    WriteLoop(wave, 7000);
    plugin->Start(44100.0f, 512);
    const Window topLevel = HostWindow(display, 200);
    if (GetParam()) MarkAware(display, topLevel, 5);
    const Window socket = ChildWindow(topLevel, 0, 30, 794, 417);
    OpenEditor(socket);
    Idle();

    GtkDragSource source(0, 500, "file://" + wave.substr(0, wave.rfind('/')) + "/gtk%20loop.wav");
    ASSERT_TRUE(PumpUntil([&] { Idle(); }, [&] { return source.Said().find("ready") != std::string::npos; }))
        << "the GTK 3 drag source did not start (python3-gi, gir1.2-gtk-3.0): " << source.Said();
    usleep(200000);  // GTK's first frame

    // A press on the source, a drag past GTK's threshold, then over the editor in steps.
    const auto moveTo = [&](int x, int y) {
        XTestFakeMotionEvent(display, 0, x, y, 0);
        XFlush(display);
        for (int i = 0; i < 5; ++i) {
            Idle();
            usleep(4000);
        }
    };
    moveTo(100, 600);
    XTestFakeButtonEvent(display, 1, True, 0);
    for (int step = 1; step <= 20; ++step) moveTo(100 + step * 30, 600 - step * 20);
    moveTo(600, 250);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    ASSERT_TRUE(PumpUntil([&] { Idle(); }, [&] { return source.Said().find("finished") != std::string::npos; }))
        << source.Said();
    EXPECT_NE(source.Said().find("finished OK"), std::string::npos) << source.Said();

    const std::vector<uint8_t> chunk = plugin->GetChunk();
    EXPECT_EQ(zhost::testing::TextAt(chunk, zhost::testing::kWavePathAt), wave);
    EXPECT_EQ(zhost::testing::ReadAt<int32_t>(chunk, zhost::testing::kWaveLengthAt), 7000);
    plugin->Dispatch(vst2::effEditClose);
}

// Values, not ::testing::Bool, which X11's Bool macro hides.
INSTANTIATE_TEST_SUITE_P(HostTopLevels, X11GtkDropTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& value) {
                             return std::string(value.param ? "HostTakesDrops" : "HostTakesNone");
                         });

}  // namespace
}  // namespace zendrik::testing
