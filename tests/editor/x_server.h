// SPDX-License-Identifier: GPL-3.0-or-later
// A private X server for the tests: Xvfb on the first free display, started
// by the test itself and stopped when the test ends, or killed by the kernel
// when the test process dies first: a server left behind would hold ctest's
// output open and stall the run. The X error handler counts every error of
// every connection of this process.
#pragma once

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zendrik::testing {

class XServer {
public:
    // `screen` is the screen's size and depth, as Xvfb takes it.
    explicit XServer(const char* screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe");
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen",  "0",
                              screen, "-nolisten",  "tcp",      "-noreset", nullptr};
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("no process for Xvfb");
        if (pid_ == 0) RunServer(argv, fds[0], parent);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb named no display (Debian package xvfb)");
        setenv("DISPLAY", (":" + number).c_str(), 1);
        display_ = XOpenDisplay(nullptr);
        if (!display_) throw std::runtime_error("no connection to Xvfb");
        errors = 0;
        XSetErrorHandler(CountError);
    }
    ~XServer() {
        if (display_) XCloseDisplay(display_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    Display* display() const { return display_; }

    static inline int errors = 0;

private:
    // In the child: only calls that are safe after fork. The server gets no
    // share of the test's output, which ctest reads to its end.
    [[noreturn]] static void RunServer(const char* const* argv, int unusedEnd, pid_t parent) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);  // the test is gone already
        close(unusedEnd);
        const int quiet = open("/dev/null", O_RDWR);
        for (int stream = 0; stream <= 2; ++stream) dup2(quiet, stream);
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    static int CountError(Display*, XErrorEvent*) {
        ++errors;
        return 0;
    }
    pid_t pid_ = 0;
    Display* display_ = nullptr;
};

}  // namespace zendrik::testing
