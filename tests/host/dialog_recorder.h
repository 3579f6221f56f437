// Answers the plug-in's dialogs from a script that records its arguments,
// in place of the desktop's dialog program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zhost::testing {

class DialogRecorder {
public:
    DialogRecorder() {
        dir_ = std::filesystem::temp_directory_path() / ("zendrik-dialog-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        const auto script = dir_ / "dialog.sh";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Log()
                              << "'; done\necho ---- >> '" << Log() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("ZENDRIK_DIALOG_PROGRAM", script.c_str(), 1);
    }
    ~DialogRecorder() {
        unsetenv("ZENDRIK_DIALOG_PROGRAM");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Every argument the dialog program was started with, one per line.
    std::string Calls() const {
        std::ifstream in(Log());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string Log() const { return (dir_ / "calls.log").string(); }
    std::filesystem::path dir_;
};

}  // namespace zhost::testing
