// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs through the desktop's dialog program (zenity, else kdialog), run as a
// child process with an argument vector: texts and paths are never command text.
// The answer is what the program writes to its standard output.
#include "platform/dialogs.h"
#include "platform/zenity_arguments.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Shows messages and file dialogs by running zenity or kdialog and blocking the calling thread
// until the program ends. The dialog calls look the program up afresh, build arguments in its
// dialect and hand them to Run, which collects standard output and the exit status. ChosenPath
// turns that answer into a path or nothing. No choice of program is remembered, so a changed
// environment counts from the next call.
extern char** environ;

namespace platform {

namespace {

enum class Dialect { Zenity, Kdialog };

struct DialogProgram {
    std::string name;
    Dialect dialect;
};

struct Answer {
    bool confirmed = false;
    std::string text;
};

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Walks PATH entry by entry; an empty entry between colons means the current folder, so
// "/usr/bin::/bin" tries /usr/bin, then ".", then /bin. An unset PATH finds nothing.
bool OnSearchPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::string candidate = (folder.empty() ? "." : std::string(folder)) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// The program named by ZENDRIK_DIALOG_PROGRAM speaks zenity's command line.
std::optional<DialogProgram> FindDialogProgram() {
    // A program named here is taken without a display or search-path check; an empty value counts
    // as unset.
    if (const char* chosen = std::getenv("ZENDRIK_DIALOG_PROGRAM"); chosen && *chosen) {
        return DialogProgram{chosen, Dialect::Zenity};
    }
    if (!HasDisplay()) return std::nullopt;
    if (OnSearchPath("zenity")) return DialogProgram{"zenity", Dialect::Zenity};
    if (OnSearchPath("kdialog")) return DialogProgram{"kdialog", Dialect::Kdialog};
    return std::nullopt;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop, keeping what has arrived so far.
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Waiting also reaps the child, so no zombie stays behind. A child killed by a signal counts as
// not confirmed.
bool ExitedWithSuccess(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the program and waits for it; its exit status says whether the user confirmed.
Answer Run(const std::string& program, const std::vector<std::string>& args) {
    // The pointers lead into program and args, which must stay unchanged until the spawn has
    // returned.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its standard
    // output lacks that flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before reading, or ReadAll would never see the end of the
    // file.
    close(out[1]);
    Answer answer;
    if (started) {
        // Read first, then wait: a child writing more than the pipe holds would otherwise block
        // and never exit.
        answer.text = ReadAll(out[0]);
        answer.confirmed = ExitedWithSuccess(pid);
    }
    close(out[0]);
    return answer;
}

// The chosen path: the first line of the answer; nothing when cancelled or empty.
std::optional<std::string> ChosenPath(const std::optional<DialogProgram>& program,
                                      const std::vector<std::string>& args) {
    if (!program) return std::nullopt;
    const Answer answer = Run(program->name, args);
    // Without a newline, find gives npos and the whole text is taken; "/a/b.wav\n" gives
    // "/a/b.wav".
    const std::string path = answer.text.substr(0, answer.text.find('\n'));
    if (!answer.confirmed || path.empty()) return std::nullopt;
    return path;
}

std::string KdialogFilter(const FileFilter& filter) { return filter.pattern + "|" + filter.description; }

// Looks for a dot only after the last slash: "/my.songs/take" has no extension,
// "/my.songs/take.wav" has one.
bool HasExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    return path.find('.', name) != std::string::npos;
}

}  // namespace

void ShowMessage(const std::string& text) {
    const std::optional<DialogProgram> program = FindDialogProgram();
    if (program) {
        const std::vector<std::string> args = program->dialect == Dialect::Zenity
                                                  ? zenity::Message(text)
                                                  : std::vector<std::string>{"--title", "Zendrik", "--msgbox", text};
        // Standard error gets the text when there is no program, it could not start, or it ended
        // without success.
        if (Run(program->name, args).confirmed) return;
    }
    std::fprintf(stderr, "Zendrik: %s\n", text.c_str());
}

bool DialogsAvailable() { return FindDialogProgram().has_value(); }

std::optional<std::string> BrowseForFolder(const std::string& prompt, const std::string& startFolder) {
    const std::optional<DialogProgram> program = FindDialogProgram();
    if (program && program->dialect == Dialect::Kdialog) {
        return ChosenPath(program,
                          {"--title", prompt, "--getexistingdirectory", startFolder.empty() ? "." : startFolder});
    }
    // A missing program comes this way too; ChosenPath then returns nothing before the arguments
    // are used.
    return ChosenPath(program, zenity::Folder(prompt, startFolder, '/'));
}

std::optional<std::string> ChooseFileToOpen(const std::string& startFolder, const FileFilter& filter) {
    const std::optional<DialogProgram> program = FindDialogProgram();
    if (program && program->dialect == Dialect::Kdialog) {
        return ChosenPath(program, {"--title", "Zendrik", "--getopenfilename", startFolder, KdialogFilter(filter)});
    }
    return ChosenPath(program, zenity::OpenFile(startFolder, filter, '/'));
}

std::optional<std::string> ChooseFileToSave(const std::string& defaultPath, const std::string& extension,
                                            const FileFilter& filter) {
    const std::optional<DialogProgram> program = FindDialogProgram();
    std::optional<std::string> chosen;
    if (program && program->dialect == Dialect::Kdialog) {
        chosen = ChosenPath(program, {"--title", "Zendrik", "--getsavefilename", defaultPath, KdialogFilter(filter)});
    } else {
        chosen = ChosenPath(program, zenity::SaveFile(defaultPath, filter));
    }
    // Runs for both dialects: "/a/take" with "wav" becomes "/a/take.wav", while a name that
    // already has a dot stays as typed.
    if (chosen && !HasExtension(*chosen)) *chosen += "." + extension;
    return chosen;
}

}  // namespace platform
