// A private X server for the tests: Xvfb on the first free display, started
// by the test itself and stopped when the test ends. The X error handler
// counts every error of every connection of this process.
#pragma once

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

extern char** environ;

namespace zendrik::testing {

class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe");
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            throw std::runtime_error("Xvfb could not be started (Debian package xvfb)");
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb named no display");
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
    static int CountError(Display*, XErrorEvent*) {
        ++errors;
        return 0;
    }
    pid_t pid_ = 0;
    Display* display_ = nullptr;
};

}  // namespace zendrik::testing
