// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the desktop's dialog program in the tests: appends its arguments
// to the file ZENDRIK_DIALOG_LOG names, one per line, then "----"; a file or
// folder dialog answers the first line of ZENDRIK_DIALOG_REPLIES and removes it
// ("CANCEL", or no line left, cancels). Message boxes are confirmed.
// Plain standard C++, so that the same program serves the Linux and the Windows tests.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Record(int argc, char** argv) {
    std::ofstream log(Variable("ZENDRIK_DIALOG_LOG"), std::ios::app);
    for (int i = 1; i < argc; ++i) log << argv[i] << '\n';
    log << "----\n";
}

bool IsFileDialog(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == "--file-selection"; }

// The next reply, taken off the queue; nothing when the queue is empty.
bool TakeReply(std::string& reply) {
    const std::string path = Variable("ZENDRIK_DIALOG_REPLIES");
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    if (lines.empty()) return false;
    reply = lines.front();
    std::ofstream out(path, std::ios::trunc);
    for (size_t i = 1; i < lines.size(); ++i) out << lines[i] << '\n';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Record(argc, argv);
    if (!IsFileDialog(argc, argv)) return 0;
    std::string reply;
    if (!TakeReply(reply) || reply == "CANCEL") return 1;
    std::cout << reply << '\n';
    return 0;
}
