// SPDX-License-Identifier: GPL-3.0-or-later
// A person at the screen who confirms the system's dialog boxes, for the tests
// of the plug-in's own dialogs.
#pragma once

#include <string>
#include <thread>

namespace platform::testing {

// Answers the next dialog box of this process from a thread of its own, as a
// person would: types `fileName` into its file name field, when given, and
// presses OK. Gives up after ten seconds.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::string fileName = "");
    // For a folder browser: presses OK once its tree shows `folderName` selected,
    // as a person waits for the browser to reach its start folder.
    static DialogAnswerer OnceSelected(std::string folderName);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    // Waits for the answer; the caption and every text the box showed, one a line.
    std::string Texts();

private:
    DialogAnswerer(std::string fileName, std::string selection);
    void Run();

    std::string fileName_;
    std::string selection_;
    std::string texts_;
    std::thread thread_;
};

}  // namespace platform::testing
