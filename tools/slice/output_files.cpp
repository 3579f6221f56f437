/*
 * Collects the files of one loop and writes them in the order they were added. WriteAll first runs
 * CheckTargets over the whole plan, so a conflict is found before the disk is touched. The
 * caller's set of written paths is passed from plan to plan and lets one loop notice that it would
 * overwrite another's output.
 */
#include "tools/slice/output_files.h"

#include <filesystem>

#include "platform/atomic_file.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

// Gives different spellings of a path one form for the sets: "out/./a.mid" and "out/a.mid" become
// equal. It works on the text alone and doesn't follow links.
std::string Normal(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

}  // namespace

void OutputPlan::Add(std::string path, std::vector<uint8_t> bytes) { files_.push_back({std::move(path), std::move(bytes)}); }

void OutputPlan::CheckTargets(const std::set<std::string>& writtenThisRun) const {
    std::set<std::string> planned;
    for (const OutputFile& file : files_) {
        const std::string target = Normal(file.path);
        if (writtenThisRun.count(target) != 0 || !planned.insert(target).second) {
            throw SliceError(file.path + " would be written twice (two loops of the same name?)");
        }
        std::error_code error;
        // Looks at a link itself and not at its target, so a link that leads nowhere still counts
        // as being there.
        const auto status = std::filesystem::symlink_status(file.path, error);
        if (std::filesystem::exists(status) && !force_) {
            throw SliceError(file.path + " is already there; --force replaces it");
        }
        // Reached for an existing path only with --force, which replaces regular files but not
        // folders or links.
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            throw SliceError(file.path + " is there and is not a file");
        }
    }
}

void OutputPlan::WriteAll(std::set<std::string>& writtenThisRun) {
    CheckTargets(writtenThisRun);
    std::vector<std::string> created;
    for (const OutputFile& file : files_) {
        // The folders named for slices, presets and MIDI files may be new.
        std::error_code folderError;
        const auto folder = std::filesystem::path(file.path).parent_path();
        // The parent is empty for a bare file name, which needs no folder. A failure isn't
        // reported here; it shows when the write below fails.
        if (!folder.empty()) std::filesystem::create_directories(folder, folderError);
        // Asked before the write, since afterwards the file is there either way. Only files that
        // are new go on the list of those to remove.
        const bool existed = std::filesystem::exists(file.path);
        if (!platform::WriteFileAtomically(file.path, file.bytes.data(), file.bytes.size())) {
            std::error_code ignored;
            // Errors in removing are dropped, so that the user hears of the write that failed.
            for (const std::string& path : created) std::filesystem::remove(path, ignored);
            throw SliceError("cannot write " + file.path + (created.empty() ? "" : "; took back what it had written"));
        }
        if (!existed) created.push_back(file.path);
        writtenThisRun.insert(Normal(file.path));
    }
}

}  // namespace zslice
