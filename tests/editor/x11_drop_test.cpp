// Drops from drag sources that look only at top-level windows for XdndAware,
// as GTK's do: the host's top-level names the editor as its XDND proxy while
// the editor is open, unless the host takes drops there itself.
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

// A host that takes drops on its top-level keeps them: its XdndAware (here
// an older version) and the absence of a proxy are left as they were.
TEST_F(X11DropTest, AHostsOwnDropSupportStaysAsItIs) {
    const Window topLevel = HostWindow(display, 0);
    const long version = 4;
    XChangeProperty(display, topLevel, XInternAtom(display, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XSync(display, False);
    OpenEditor(topLevel);
    Idle();
    EXPECT_EQ(AwareOf(display, topLevel), 4);
    EXPECT_FALSE(ProxyOf(display, topLevel));
    plugin->Dispatch(vst2::effEditClose);
    XSync(display, False);
    EXPECT_EQ(AwareOf(display, topLevel), 4);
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
    Idle();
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

TEST_F(X11DropTest, AWavDraggedFromAGtkSourceOntoTheEditorBecomesTheLoop) {
    zhost::testing::TempFolder folder;
    const std::string wave = folder.File("gtk loop.wav");
    WriteLoop(wave, 7000);
    plugin->Start(44100.0f, 512);
    const Window topLevel = HostWindow(display, 200);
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

}  // namespace
}  // namespace zendrik::testing
