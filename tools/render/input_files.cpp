// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/input_files.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "tools/render/input_error.h"

namespace zrender {

namespace {

namespace fs = std::filesystem;

// Far beyond any real file of its kind, far below what would exhaust memory.
constexpr uintmax_t kMostMidiBytes = uintmax_t{64} << 20;
constexpr uintmax_t kMostPresetBytes = uintmax_t{1} << 20;
// The 32-bit size in a RIFF header leaves out the first eight bytes, hence the addition.
constexpr uintmax_t kMostLoopBytes = (uintmax_t{1} << 32) + 8;  // the most a RIFF file holds
// No size can exceed this, so the limit never applies to the plug-in library.
constexpr uintmax_t kAnySize = std::numeric_limits<uintmax_t>::max();

// The path is a reference into the Options, which must outlive the entry.
struct Input {
    const char* option;
    const std::string& path;
    uintmax_t mostBytes;
};

void CheckInput(const Input& input) {
    std::error_code error;
    const fs::file_status status = fs::status(input.path, error);
    // A missing path, or one whose status cannot be read, passes without an error from this check.
    if (!fs::exists(status)) return;
    const std::string named = std::string(input.option) + " " + input.path;
    if (!fs::is_regular_file(status)) throw InputError(named + " is not a regular file");
    const uintmax_t size = fs::file_size(input.path, error);
    // The error is tested first because a failed file_size returns the largest possible value,
    // which would look like an oversized file.
    if (!error && size > input.mostBytes) {
        throw InputError(named + " is larger than " + std::to_string(input.mostBytes) + " bytes");
    }
}

// Compares the files themselves rather than the spelling of their paths, so links and relative
// paths are recognised too. A failed comparison counts as different.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

void CheckOutput(const std::string& out, const std::vector<Input>& inputs) {
    std::error_code error;
    const fs::file_status status = fs::status(out, error);
    // An output that does not exist yet cannot be one of the inputs. An existing regular file is
    // accepted unless it is one, since writing it would destroy that input.
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(status)) throw InputError("--out " + out + " exists and is not a regular file");
    for (const Input& input : inputs) {
        if (SameFile(out, input.path)) {
            throw InputError("--out " + out + " is the same file as " + input.option + " " + input.path);
        }
    }
}

// The output is WAV data whatever its name: a name of another format would mislead every player.
void CheckOutputName(const std::string& out) {
    std::string extension = fs::path(out).extension().string();
    // Lower-casing lets "Take.WAV" pass; the unsigned cast is needed because tolower is undefined
    // for negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".wav" && extension != ".wave") {
        throw InputError("--out " + out + ": zendrik-render writes WAV files only; give a name ending in .wav");
    }
}

}  // namespace

// Options left empty are skipped. Inputs are checked before the output, so their errors are
// reported first.
void CheckFiles(const Options& options) {
    std::vector<Input> inputs;
    if (!options.midi.empty()) inputs.push_back({"--midi", options.midi, kMostMidiBytes});
    if (!options.loop.empty()) inputs.push_back({"--loop", options.loop, kMostLoopBytes});
    if (!options.preset.empty()) inputs.push_back({"--preset", options.preset, kMostPresetBytes});
    if (!options.plugin.empty()) inputs.push_back({"--plugin", options.plugin, kAnySize});
    for (const Input& input : inputs) CheckInput(input);
    if (options.out.empty()) return;
    CheckOutput(options.out, inputs);
    CheckOutputName(options.out);
}

}  // namespace zrender
