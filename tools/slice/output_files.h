// SPDX-License-Identifier: GPL-3.0-or-later
// The files one loop gives, written all or none: nothing replaces an existing
// file without --force, no output ever replaces one of the loops given, and a
// run that fails leaves every file as it was. Each file is first written whole
// under a temporary name beside its target; only when all of them are written
// do they take their names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zslice {

struct OutputFile {
    std::string path;
    std::vector<uint8_t> bytes;
    bool unchanged = false;  // already there with exactly these bytes: left alone
};

// Writes a new file; on failure it leaves nothing behind and returns the
// system's reason.
using FileWriter =
    std::function<std::optional<std::string>(const std::string& path, const std::vector<uint8_t>& bytes)>;
std::optional<std::string> WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes);

// What the whole run shares: the loops it reads, the files it has written.
struct RunFiles {
    std::set<std::string> inputs;   // as Canonical() gives them
    std::set<std::string> written;  // as Canonical() gives them
};

// The path with its links resolved, for telling whether two names are one file.
std::string Canonical(const std::string& path);

class OutputPlan {
public:
    explicit OutputPlan(bool force, FileWriter writer = WriteNewFile) : force_(force), writer_(std::move(writer)) {}
    void Add(std::string path, std::vector<uint8_t> bytes);
    // Throws SliceError, naming the target and the reason, before writing
    // anything when a file is in the way, is a loop given or was written earlier
    // in this run, and with every old file as it was when one cannot be written.
    void WriteAll(RunFiles& run);
    const std::vector<OutputFile>& files() const { return files_; }

private:
    void CheckTargets(const RunFiles& run);
    std::vector<std::string> WriteTemporaries() const;

    bool force_;
    FileWriter writer_;
    std::vector<OutputFile> files_;
};

}  // namespace zslice
