// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/zenity_arguments.h"

namespace platform::zenity {

namespace {

// zenity starts inside a folder only when its name ends in a separator.
std::string AsFolder(const std::string& folder, char separator) {
    const bool ends = !folder.empty() && (folder.back() == '/' || folder.back() == separator);
    return ends ? folder : folder + separator;
}

std::string Filter(const FileFilter& filter) { return "--file-filter=" + filter.description + " | " + filter.pattern; }

}  // namespace

std::vector<std::string> Message(const std::string& text) {
    return {"--info", "--no-markup", "--title=Zendrik", "--text=" + text};
}

std::vector<std::string> Folder(const std::string& prompt, const std::string& startFolder, char separator) {
    std::vector<std::string> args{"--file-selection", "--directory", "--title=" + prompt};
    if (!startFolder.empty()) args.push_back("--filename=" + AsFolder(startFolder, separator));
    return args;
}

// Without a start folder the dialog opens where it opens by default, not at the root.
std::vector<std::string> OpenFile(const std::string& startFolder, const FileFilter& filter, char separator) {
    std::vector<std::string> args{"--file-selection", "--title=Zendrik"};
    if (!startFolder.empty()) args.push_back("--filename=" + AsFolder(startFolder, separator));
    args.push_back(Filter(filter));
    return args;
}

std::vector<std::string> SaveFile(const std::string& defaultPath, const FileFilter& filter) {
    return {"--file-selection",          "--save",      "--confirm-overwrite", "--title=Zendrik",
            "--filename=" + defaultPath, Filter(filter)};
}

}  // namespace platform::zenity
