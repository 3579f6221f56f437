// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-render given files that would hang it or that it would destroy: each
// is refused with one line and a non-zero exit, and every file is left as it was.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/render/render_fixture.h"

namespace zrender::testing {
namespace {

namespace fs = std::filesystem;

// Before the checks existed a FIFO blocked the tool for good; the time limit
// turns that into a failure.
Outcome RunToolWithin(const std::vector<std::string>& arguments) {
    // After 20 seconds timeout ends the tool and exits with 124; otherwise it passes on the tool's
    // own exit code. A hang therefore shows up as a wrong code in the tests, which expect 0 or 1.
    std::vector<std::string> command = {"20", kTool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram("timeout", command);
}

// ASSERT_EQ returns from this helper only. The caller carries on, though the failure is recorded.
void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

// Growing an empty file leaves a hole that reads as zeros, so on a file system with sparse files
// even the one of over 4 GB takes next to no space.
void MakeSparse(const std::string& path, uintmax_t size) {
    WriteBytes(path, {});
    fs::resize_file(path, size);
}

// GoogleTest builds a new fixture for each test, so every test works on fresh copies of the
// examples in its own folder, and the repository's files are never named as an output.
class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kExamples / "drumloop.wav", loop);
        fs::copy_file(kExamples / "demo.mid", midi);
        fs::copy_file(kExamples / "demo.preset", preset);
        // A hard link and a symbolic link to inputs: their paths differ from the input's, so only
        // a look at the file behind the path can tell that writing there would destroy it.
        fs::create_hard_link(midi, folder.File("midi-link.mid"));
        fs::create_symlink(loop, folder.File("loop-link.wav"));
        fs::create_directory(folder.File("folder"));
        MakeFifo(fifo);
        // Each size is one byte above the limit its message names: 67108864 + 1 for MIDI, 1048576
        // + 1 for a preset, and 4294967304 + 1 for a loop, whose limit is 2^32 + 8.
        MakeSparse(folder.File("huge.mid"), (uintmax_t{64} << 20) + 1);
        MakeSparse(folder.File("huge.preset"), (uintmax_t{1} << 20) + 1);
        MakeSparse(folder.File("huge.wav"), (uintmax_t{1} << 32) + 9);
    }

    // Has to stay the first member: members are initialised in the order of declaration, and the
    // paths below are made by calling folder.File.
    ScratchFolder folder;
    std::string loop = folder.File("loop.wav");
    std::string midi = folder.File("song.mid");
    std::string preset = folder.File("beat.preset");
    std::string fifo = folder.File("pipe");
    std::string out = folder.File("out.wav");
};

TEST_F(HostileFiles, AreRefusedWithOneLineAndLeftAsTheyWere) {
    const std::vector<uint8_t> loopBytes = ReadBytes(loop);
    const std::vector<uint8_t> midiBytes = ReadBytes(midi);
    const std::vector<uint8_t> presetBytes = ReadBytes(preset);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // In each row the other arguments are acceptable, so the expected message is the one reason
    // for refusal.
    const Case cases[] = {
        {{"--midi", "/dev/zero", "--loop", loop, "--out", out}, "--midi /dev/zero is not a regular file"},
        {{"--midi", fifo, "--loop", loop, "--out", out}, "--midi " + fifo + " is not a regular file"},
        {{"--loop", fifo, "--midi", midi, "--out", out}, "--loop " + fifo + " is not a regular file"},
        {{"--preset", fifo, "--midi", midi, "--out", out}, "--preset " + fifo + " is not a regular file"},
        {{"--loop", folder.File("folder"), "--midi", midi, "--out", out},
         "--loop " + folder.File("folder") + " is not a regular file"},
        {{"--midi", folder.File("huge.mid"), "--loop", loop, "--out", out},
         "--midi " + folder.File("huge.mid") + " is larger than 67108864 bytes"},
        {{"--preset", folder.File("huge.preset"), "--loop", loop, "--midi", midi, "--out", out},
         "--preset " + folder.File("huge.preset") + " is larger than 1048576 bytes"},
        {{"--loop", folder.File("huge.wav"), "--midi", midi, "--out", out},
         "--loop " + folder.File("huge.wav") + " is larger than 4294967304 bytes"},
        {{"--loop", loop, "--midi", midi, "--out", loop}, "--out " + loop + " is the same file as --loop " + loop},
        {{"--loop", loop, "--midi", midi, "--out", midi}, "--out " + midi + " is the same file as --midi " + midi},
        {{"--preset", preset, "--loop", loop, "--midi", midi, "--out", preset},
         "--out " + preset + " is the same file as --preset " + preset},
        {{"--loop", loop, "--midi", midi, "--out", folder.File("midi-link.mid")},
         "--out " + folder.File("midi-link.mid") + " is the same file as --midi " + midi},
        {{"--loop", loop, "--midi", midi, "--out", folder.File("loop-link.wav")},
         "--out " + folder.File("loop-link.wav") + " is the same file as --loop " + loop},
        {{"--loop", loop, "--midi", midi, "--out", fifo}, "--out " + fifo + " exists and is not a regular file"},
        {{"--loop", loop, "--midi", midi, "--out", folder.File("folder")},
         "--out " + folder.File("folder") + " exists and is not a regular file"},
    };
    // Taken before the first run, when out.wav does not exist. A refused run that left an output
    // or a temporary file behind would change the count compared below.
    const std::vector<fs::path> files = FilesIn(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome o = RunToolWithin(c.arguments);
        EXPECT_EQ(o.exitCode, 1) << o.err;
        // Comparing the whole error output also rules out a second line or a warning beside the
        // message.
        EXPECT_EQ(o.err, "zendrik-render: " + c.message + "\n") << o.err;
        EXPECT_EQ(ReadBytes(loop), loopBytes);
        EXPECT_EQ(ReadBytes(midi), midiBytes);
        EXPECT_EQ(ReadBytes(preset), presetBytes);
        // The type is checked and not the content, because reading a FIFO without a writer would
        // block the test itself.
        EXPECT_TRUE(fs::is_fifo(fifo));
        // Looks at the link itself. Had the tool replaced it with a new file, the loop's bytes
        // would still be unchanged and the comparison above would not notice.
        EXPECT_TRUE(fs::is_symlink(folder.File("loop-link.wav")));
        EXPECT_EQ(FilesIn(folder.path()).size(), files.size());
    }
}

// What the checks let through: an output that replaces an unrelated regular
// file, and inputs reached through links.
TEST_F(HostileFiles, LinksToInputsAndAnOldOutputAreFine) {
    // These three bytes are not a WAV file, so frames read from it afterwards prove that the
    // output was replaced.
    WriteBytes(out, {'o', 'l', 'd'});
    const Outcome o = RunToolWithin(
        {"--loop", folder.File("loop-link.wav"), "--midi", folder.File("midi-link.mid"), "--tail", "0", "--out", out});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_GT(ReadWav(out).frames(), 0u);
}

}  // namespace
}  // namespace zrender::testing
