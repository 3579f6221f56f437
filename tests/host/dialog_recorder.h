// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the plug-in's dialogs in place of the desktop's dialog program: the
// tests' recorder program (its path in ZENDRIK_DIALOG_RECORDER, defined by the
// build) writes down its arguments and gives the replies queued here.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/process.h"

namespace zhost::testing {

class DialogRecorder {
public:
    DialogRecorder() {
        dir_ =
            std::filesystem::temp_directory_path() / ("zendrik-dialog-" + std::to_string(platform::CurrentProcessId()));
        std::filesystem::create_directories(dir_);
        platform::SetEnvironmentValue("ZENDRIK_DIALOG_PROGRAM", ZENDRIK_DIALOG_RECORDER);
        platform::SetEnvironmentValue("ZENDRIK_DIALOG_LOG", Log());
        platform::SetEnvironmentValue("ZENDRIK_DIALOG_REPLIES", Replies());
    }
    ~DialogRecorder() {
        for (const char* name : {"ZENDRIK_DIALOG_PROGRAM", "ZENDRIK_DIALOG_LOG", "ZENDRIK_DIALOG_REPLIES"}) {
            platform::RemoveEnvironmentValue(name);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Every argument the dialog program was started with, one per line.
    // Read in binary, since Windows' text mode stops at a Ctrl-Z byte, which a
    // random loop name may hold; the CR that Windows writes before each line end is dropped.
    std::string Calls() const {
        std::ifstream in(Log(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string calls = text.str();
        for (size_t at = calls.find("\r\n"); at != std::string::npos; at = calls.find("\r\n", at)) {
            calls.erase(at, 1);
        }
        return calls;
    }
    // What the next file or folder dialog answers: a path, or "CANCEL"; with no
    // reply left it is cancelled. Message boxes take no reply.
    void Reply(const std::string& answer) const { std::ofstream(Replies(), std::ios::app) << answer << '\n'; }

private:
    std::string Log() const { return (dir_ / "calls.log").string(); }
    std::string Replies() const { return (dir_ / "replies.txt").string(); }
    std::filesystem::path dir_;
};

// No dialog program and no display: what a host without a desktop gives the plug-in.
class WithoutDialogs {
public:
    WithoutDialogs() : display_(platform::EnvironmentValue("DISPLAY")) {
        platform::RemoveEnvironmentValue("ZENDRIK_DIALOG_PROGRAM");
        platform::RemoveEnvironmentValue("DISPLAY");
    }
    ~WithoutDialogs() {
        if (display_) platform::SetEnvironmentValue("DISPLAY", *display_);
    }
    WithoutDialogs(const WithoutDialogs&) = delete;
    WithoutDialogs& operator=(const WithoutDialogs&) = delete;

private:
    std::optional<std::string> display_;
};

}  // namespace zhost::testing
