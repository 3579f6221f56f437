// Dialogs through the desktop's dialog program (zenity, else kdialog), run as a
// child process with an argument vector: texts and paths are never command text.
#include "platform/dialogs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace platform {

namespace {

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// The program that speaks zenity's command line, or empty when none may be asked.
std::string DialogProgram() {
    if (const char* chosen = std::getenv("ZENDRIK_DIALOG_PROGRAM"); chosen && *chosen) return chosen;
    return HasDisplay() ? "zenity" : "";
}

// Runs the program and waits; false when it could not run or did not succeed.
bool RunDialog(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void ShowMessage(const std::string& text) {
    const std::string program = DialogProgram();
    if (!program.empty() &&
        RunDialog({program, "--info", "--no-markup", "--title=Zendrik", "--text=" + text})) {
        return;
    }
    if (program == "zenity" && RunDialog({"kdialog", "--title", "Zendrik", "--msgbox", text})) return;
    std::fprintf(stderr, "Zendrik: %s\n", text.c_str());
}

}  // namespace platform
