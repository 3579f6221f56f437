// The files one loop gives, written all or none: nothing replaces an existing
// file without --force, each file appears whole (written under a temporary
// name and renamed), and when one cannot be written those already written
// for the loop are taken away again.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zslice {

struct OutputFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

class OutputPlan {
public:
    explicit OutputPlan(bool force) : force_(force) {}
    void Add(std::string path, std::vector<uint8_t> bytes);
    // Throws SliceError before writing anything when a file is in the way or
    // was written earlier in this run, and after undoing its writes when one fails.
    void WriteAll(std::set<std::string>& writtenThisRun);
    const std::vector<OutputFile>& files() const { return files_; }

private:
    void CheckTargets(const std::set<std::string>& writtenThisRun) const;

    bool force_;
    std::vector<OutputFile> files_;
};

}  // namespace zslice
