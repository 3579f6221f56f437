// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

namespace fs = std::filesystem;

// Plans a loop's output files in memory, then puts them on disk in three passes. The first only
// checks targets and marks files that already hold the right bytes, the second writes the others
// under temporary names, and the third renames those into place. RunFiles carries the canonical
// paths of inputs and earlier outputs from one loop's plan to the next, so the same object must be
// passed for the whole run.
bool HoldsExactly(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    // Comparing sizes first spares reading a file that cannot match.
    if (fs::file_size(path, error) != bytes.size() || error) return false;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> held((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return held == bytes;
}

// Hidden, beside the target so that renaming it there is one step on one disk.
std::string TemporaryPathFor(const std::string& path) {
    // The generator is seeded once and advances with each call, so temporaries of one run get
    // differing numbers. Should a name be taken after all, WriteNewFile refuses to open it.
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path target(path);
    return (target.parent_path() /
            ("." + target.filename().string() + "." + std::to_string(random() % 1000000000) + ".zendrik-slice"))
        .string();
}

// Errors are dropped so that clean-up cannot hide the failure being reported; the empty entries
// kept for unchanged files remove nothing.
void RemoveAll(const std::vector<std::string>& paths) {
    std::error_code ignored;
    for (const std::string& path : paths) fs::remove(path, ignored);
}

}  // namespace

std::optional<std::string> WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The x makes opening fail if the path exists, so the removal below can only hit a file this
    // call created.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) return std::strerror(errno);
    // Flushing here brings out errors, such as a full disk, that buffered writing would hide until
    // later.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Saved now because closing the file may change errno.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return std::nullopt;
    const std::string reason = std::strerror(written ? errno : writeError);
    std::remove(path.c_str());
    return reason;
}

// The target need not exist yet: links are resolved in the part of the path that does, and the
// rest is only normalized. If resolving fails, the absolute path is tidied as text.
std::string Canonical(const std::string& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
    return error ? fs::absolute(path).lexically_normal().string() : resolved.string();
}

void OutputPlan::Add(std::string path, std::vector<uint8_t> bytes) {
    files_.push_back({std::move(path), std::move(bytes)});
}

void OutputPlan::CheckTargets(const RunFiles& run) {
    std::set<std::string> planned;
    for (OutputFile& file : files_) {
        const std::string target = Canonical(file.path);
        if (run.inputs.count(target) != 0) {
            throw SliceError(file.path +
                             " is one of the loops given; no output replaces a loop, not even with --force");
        }
        // The first test catches files of earlier loops, the second duplicates within this plan.
        // With a folder for --midi, a/kick.wav and b/kick.wav both lead to kick.mid, and the
        // second loop is refused.
        if (run.written.count(target) != 0 || !planned.insert(target).second) {
            throw SliceError(file.path + " would be written twice (two loops of the same name?)");
        }
        std::error_code error;
        // Links are not followed here, so a link at the target, even one leading nowhere, is
        // refused as not a file.
        const auto status = fs::symlink_status(file.path, error);
        if (!fs::exists(status)) continue;
        if (!fs::is_regular_file(status)) throw SliceError(file.path + " is there and is not a file");
        // Running the same command again (as after a first run without --preset) is no conflict.
        file.unchanged = HoldsExactly(file.path, file.bytes);
        if (!file.unchanged && !force_) throw SliceError(file.path + " is already there; --force replaces it");
    }
}

// Returns one entry per planned file in the same order, empty for an unchanged one, because
// WriteAll pairs the two lists by index.
std::vector<std::string> OutputPlan::WriteTemporaries() const {
    std::vector<std::string> temporaries;
    for (const OutputFile& file : files_) {
        if (file.unchanged) {
            temporaries.emplace_back();
            continue;
        }
        // The folders named for slices, presets and MIDI files may be new.
        const fs::path folder = fs::path(file.path).parent_path();
        std::error_code error;
        // create_directories also returns false when there was nothing to create, so only a set
        // error counts as failure.
        if (!folder.empty() && !fs::is_directory(folder, error) && !fs::create_directories(folder, error) && error) {
            RemoveAll(temporaries);
            throw SliceError("cannot make the folder " + folder.string() + " for " + file.path + ": " +
                             error.message());
        }
        const std::string temporary = TemporaryPathFor(file.path);
        if (const auto reason = writer_(temporary, file.bytes)) {
            RemoveAll(temporaries);
            throw SliceError("cannot write " + file.path + ": " + *reason + "; every file is as it was");
        }
        temporaries.push_back(temporary);
    }
    return temporaries;
}

void OutputPlan::WriteAll(RunFiles& run) {
    CheckTargets(run);
    const std::vector<std::string> temporaries = WriteTemporaries();
    std::string renamed;
    for (size_t i = 0; i < files_.size(); ++i) {
        // Recorded before the skip, so an unchanged file is also closed to later loops.
        run.written.insert(Canonical(files_[i].path));
        if (files_[i].unchanged) continue;
        std::error_code error;
        fs::rename(temporaries[i], files_[i].path, error);
        if (error) {
            // Entries before i already have their final names. If the second of three renames
            // fails, the second and third temporaries are removed, and the first file stays and is
            // named in the message.
            RemoveAll({temporaries.begin() + static_cast<std::ptrdiff_t>(i), temporaries.end()});
            throw SliceError("cannot write " + files_[i].path + ": " + error.message() +
                             (renamed.empty() ? "; every file is as it was" : "; already written:" + renamed));
        }
        renamed += " " + files_[i].path;
    }
}

}  // namespace zslice
