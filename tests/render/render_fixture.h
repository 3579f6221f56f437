// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer's tests share: a scratch folder, running the built tool as
// a user does, and reading WAV files back with an independent reader.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zrender::testing {

// Gives the render tests their paths, a temporary folder, a way to run programs and simple file
// readers. The paths come from macros that the build defines. RunProgram quotes its arguments into
// one shell command, catches the output in a ScratchFolder of its own and returns it as an
// Outcome; RunTool does this for kTool. ReadWav decodes through libsndfile and splits the samples
// into left and right.
inline const std::string kPlugin = ZENDRIK_PLUGIN_PATH;
inline const std::string kTool = ZENDRIK_RENDER_PATH;
inline const std::filesystem::path kExamples = std::filesystem::path(ZENDRIK_SOURCE_DIR) / "examples";

// Owns a randomly named folder and deletes it with its contents when it goes out of scope. It
// cannot be copied, as two owners would delete the same folder.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("zendrik-render-test-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // With an error_code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Within single quotes the shell leaves everything alone except the quote itself, so that one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened reads as an empty string, without an error.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs a program through the shell with `environment` ("NAME=value ...") in
// front; the exit code comes back through a file, as the shell reports it.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& environment = "") {
    // Separate from the test's own folder, so tests that count files there do not see these.
    const ScratchFolder capture;
    std::string command = environment + " " + ShellQuoted(program);
    for (const std::string& a : arguments) command += " " + ShellQuoted(a);
    // The echo runs whatever the program returned, so the status of std::system tells only whether
    // the shell did its part. Input from /dev/null keeps a program from waiting for the keyboard.
    command += " >" + ShellQuoted(capture.File("out")) + " 2>" + ShellQuoted(capture.File("err")) +
               " </dev/null; echo $? >" + ShellQuoted(capture.File("rc"));
    if (std::system(command.c_str()) != 0) return {-1, "", "the shell failed"};
    return {std::stoi(ReadText(capture.File("rc"))), ReadText(capture.File("out")), ReadText(capture.File("err"))};
}

inline Outcome RunTool(const std::vector<std::string>& arguments) { return RunProgram(kTool, arguments); }

struct Stereo {
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<float> left;
    std::vector<float> right;
    size_t frames() const { return left.size(); }
};

// An unreadable file gives rate 0 and no frames. Files that are not stereo keep their rate,
// channels and format but get no samples.
inline Stereo ReadWav(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Stereo s;
    if (!file) return s;
    std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.format = info.format;
    for (size_t i = 0; info.channels == 2 && i + 1 < interleaved.size(); i += 2) {
        s.left.push_back(interleaved[i]);
        s.right.push_back(interleaved[i + 1]);
    }
    return s;
}

inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

}  // namespace zrender::testing
