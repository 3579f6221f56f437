// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/child_process.h"

#include <windows.h>

#include "platform/windows/command_line.h"

namespace platform {

namespace {

// Runs a child process with its standard output going into a pipe, collects all it writes and
// returns that when it exits with 0. The Handle objects own the pipe's ends and the process, so
// each early return closes what was opened. The order matters: the parent's write end closes
// before the reading starts, and the reading ends before the wait.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE* Out() { return &handle_; }
    HANDLE get() const { return handle_; }
    // Clearing the handle lets the destructor run after an explicit Close without closing it
    // twice.
    void Close() {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

std::string ReadAll(HANDLE pipe) {
    std::string output;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
    return output;
}

}  // namespace

std::optional<std::string> RunForOutput(const std::vector<std::string>& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd, writeEnd;
    if (!CreatePipe(readEnd.Out(), writeEnd.Out(), &inheritable, 0)) return std::nullopt;
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);  // only the child's end is passed on

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string commandLine = JoinCommandLine(arguments);
    PROCESS_INFORMATION process{};
    // With no application name given, the program is taken from the first token of the command
    // line. Handles must be inheritable here, or the child would not receive the pipe.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return std::nullopt;
    }
    Handle child(process.hProcess);
    CloseHandle(process.hThread);
    writeEnd.Close();  // the pipe ends when the child's copy closes
    std::string output = ReadAll(readEnd.get());
    // Waiting before the pipe is drained could hang: a child blocked on a full pipe never exits.
    WaitForSingleObject(child.get(), INFINITE);
    // Starts as a failure, so an exit code that cannot be read yields nothing.
    DWORD exitCode = 1;
    GetExitCodeProcess(child.get(), &exitCode);
    if (exitCode != 0) return std::nullopt;
    return output;
}

}  // namespace platform
