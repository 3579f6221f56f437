// SPDX-License-Identifier: GPL-3.0-or-later
// zendrik-slice on files and folders made to hurt it, and on a disk that fills
// up: one clear line each, the batch goes on, and no old file is lost.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/slice/slice_fixture.h"
#include "tools/render/midi_file.h"
#include "tools/slice/midi_writer.h"
#include "tools/slice/output_files.h"
#include "tools/slice/slice_error.h"

namespace zslice::testing {
namespace {

constexpr int32_t kRate = 44100;
const TestLoop kBeat{88200, kRate, 1, Encoding::Pcm16, Sixteenths(88200, 1)};

// Overwrites four bytes, lowest first: 0x80000000 becomes 00 00 00 80. The vector must already
// reach to `at` + 4, since it is not grown here.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Gives the tests a valid file to damage. They patch it at fixed offsets, so they rely on
// WriteLoop putting the format chunk first, with its body at bytes 20 to 36 and the sample rate at
// 24.
std::vector<uint8_t> BeatBytes(const ScratchFolder& folder) {
    WriteLoop(folder.File("source.wav"), kBeat);
    return ReadBytes(folder.File("source.wav"));
}

// The beat's samples first, then a format chunk that claims almost 4 GB: the
// reader finds both, and only the claim is wrong.
std::vector<uint8_t> HugeFormatChunk(const ScratchFolder& folder) {
    const std::vector<uint8_t> beat = BeatBytes(folder);
    // The - 1 leaves out the string's closing zero, which does not follow the chunk's name in the
    // file.
    const auto data = std::search(beat.begin(), beat.end(), std::begin("data"), std::end("data") - 1);
    std::vector<uint8_t> bytes(beat.begin(), beat.begin() + 12);
    // Copies the data chunk with its name and size. Its 88200 frames of 2 bytes make an even
    // length, so no padding byte is needed before the next chunk.
    bytes.insert(bytes.end(), data, beat.end());
    const char id[] = "fmt ";
    bytes.insert(bytes.end(), id, id + 4);
    // The size is stored lowest byte first, so this reads as 0xFFFFFFF0, the 4294967280 that the
    // expected message names.
    bytes.insert(bytes.end(), {0xF0, 0xFF, 0xFF, 0xFF});
    bytes.insert(bytes.end(), beat.begin() + 20, beat.begin() + 36);
    bytes.resize(bytes.size() + 24, 0);  // as much as the reader looks at
    return bytes;
}

TEST(HostileInput, AWaveWithAnImpossibleRateOrFormatIsRefusedWithItsReason) {
    const ScratchFolder folder;
    std::vector<uint8_t> rate0 = BeatBytes(folder);
    PutLe32(rate0, 24, 0);
    std::vector<uint8_t> rateHuge = BeatBytes(folder);
    // This is one more than the largest int32_t. The message must show it as 2147483648, so the
    // rate may not pass through a signed 32-bit number on its way there.
    PutLe32(rateHuge, 24, 0x80000000u);
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {rate0, "its sample rate is 0 Hz; loops run at 1000 to 768000 Hz"},
        {rateHuge, "its sample rate is 2147483648 Hz; loops run at 1000 to 768000 Hz"},
        {HugeFormatChunk(folder), "its format chunk claims 4294967280 bytes, more than the file holds"},
    };
    for (const auto& [bytes, message] : cases) {
        const std::string loop = folder.File("bad.wav");
        WriteBytes(loop, bytes);
        const Outcome o = RunSlice({loop, "--export-slices", folder.File("slices")});
        EXPECT_EQ(o.exitCode, 1) << message;
        // Comparing the whole of the error output, not searching in it, also proves that nothing
        // else was printed.
        EXPECT_EQ(o.err, "zendrik-slice: " + loop + ": " + message + "\n");
        EXPECT_FALSE(std::filesystem::exists(loop + ".zdk")) << message;
    }
}

// Longer than ten minutes the tempo of one bar is slower than a MIDI tempo
// event can state; the notes must still fall where the parts start.
TEST(HostileInput, TheMidiFileOfAVeryLongLoopKeepsItsNotesInTime) {
    const int32_t rate = 8000;
    // The last marker is the loop's end, 660 seconds in, so the five markers make four notes, at
    // 0, 125, 312.5 and 500 seconds.
    const std::vector<int32_t> markers = {0, 1'000'000, 2'500'000, 4'000'000, 5'280'000};
    // A MIDI tempo event holds 24 bits of microseconds per quarter note, at most 16777215 or about
    // 3.58 BPM. This tempo would need about 165 million, so the notes can only be right if the
    // file's timing makes up for the tempo it is able to state.
    const float tempo = 0.3636f;  // one bar of 11 minutes
    const ScratchFolder folder;
    WriteBytes(folder.File("long.mid"), MidiFileBytes(markers, rate, tempo));
    const zrender::Score score = zrender::ReadMidiFile(folder.File("long.mid"));
    std::vector<double> starts;
    for (const zrender::TimedEvent& e : score.events) {
        if ((e.status & 0xF0) == 0x90 && e.data2 > 0) starts.push_back(e.seconds);
    }
    ASSERT_EQ(starts.size(), 4u);
    for (size_t p = 0; p < starts.size(); ++p) EXPECT_NEAR(starts[p], markers[p] / double{rate}, 0.001) << p;
}

TEST(HostileInput, NoOutputReplacesALoopGivenEvenWithForce) {
    struct Case {
        const char* what;
        std::vector<std::string> options;  // after the inputs: the loop folder's a.wav and a-01.wav
        std::string victim;                // the input it would replace
    };
    const ScratchFolder folder;
    const std::string loops = folder.File("loops");
    const std::string a = loops + "/a.wav";
    const std::string a01 = loops + "/a-01.wav";
    // The link has a path of its own, so comparing names alone would let that case through. In the
    // last case the first slice of a.wav would be named a-01.wav, which is itself an input because
    // the whole folder is given.
    const Case cases[] = {
        {"--preset onto the loop", {a, "--preset", a, "--force"}, a},
        {"--midi onto the loop", {a, "--midi", a, "--force"}, a},
        {"--preset through a link", {a, "--preset", folder.File("link.preset"), "--force"}, a},
        {"slices into the loops' folder", {loops, "--export-slices", loops, "--force"}, a01},
    };
    for (const Case& c : cases) {
        // Every case starts from fresh loops, so damage done in one can't show up in the next. The
        // old link has to go too, because create_symlink fails where something already exists;
        // `remove` takes away the link itself, not the file it leads to.
        std::filesystem::remove_all(loops);
        std::filesystem::remove(folder.File("link.preset"));
        std::filesystem::create_directories(loops);
        WriteLoop(a, kBeat);
        WriteLoop(a01, kBeat);
        std::filesystem::create_symlink(a, folder.File("link.preset"));
        const std::vector<uint8_t> before = ReadBytes(c.victim);
        const Outcome o = RunSlice(c.options);
        EXPECT_EQ(o.exitCode, 1) << c.what;
        EXPECT_NE(o.err.find("is one of the loops given; no output replaces a loop"), std::string::npos)
            << c.what << ": " << o.err;
        EXPECT_EQ(ReadBytes(c.victim), before) << c.what;
    }
}

// Runs the tool as an ordinary user, for whom a folder's permissions count.
Outcome RunSliceAsUser(const std::vector<std::string>& arguments) {
    // Root may read a folder whatever its permissions say, which would make the locked folder
    // below readable. As root the tool is therefore started through setpriv, which must be
    // installed, with user and group 65534 and no further groups. The tool's path has to come
    // after setpriv's own options and before the tool's arguments.
    if (geteuid() != 0) return RunSlice(arguments);
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", ZENDRIK_SLICE_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return zrender::testing::RunProgram("setpriv", all);
}

TEST(HostileInput, ABrokenInputIsOneLineAndTheBatchGoesOn) {
    const ScratchFolder folder;
    // When the test runs as root, the tool runs as another user, who must still be able to write
    // marker files here and in `loops`.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::string loops = folder.File("loops");
    const std::string locked = folder.File("locked");
    std::filesystem::create_directories(loops);
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(loops, std::filesystem::perms::all);
    WriteLoop(loops + "/b.wav", kBeat);
    WriteLoop(folder.File("c.wav"), kBeat);
    std::filesystem::create_symlink(loops + "/a.wav", loops + "/a.wav");  // a link that leads to itself
    // This link is named on the command line, while the one in `loops` is only met when that
    // folder is listed, so both ways to a broken input are tried.
    std::filesystem::create_symlink(folder.File("circle"), folder.File("circle"));
    WriteLoop(locked + "/d.wav", kBeat);
    // Locked only after d.wav is written, and opened again straight after the run, ahead of the
    // checks: without its permissions an ordinary user could not empty the folder to delete it.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const Outcome o = RunSliceAsUser({folder.File("circle"), locked, loops, folder.File("c.wav")});
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(o.exitCode, 1);
    // One line each for the circle, the locked folder and a.wav. The loop d.wav gets none, since
    // its folder can't be listed.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 3) << o.err;
    EXPECT_NE(o.err.find("zendrik-slice: " + folder.File("circle") + ": can't open: "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("zendrik-slice: " + locked + ": cannot read this folder: Permission denied\n"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("zendrik-slice: " + loops + "/a.wav: can't open: "), std::string::npos) << o.err;
    // The text of a std::filesystem exception begins this way in libstdc++; finding it would mean
    // that one reached the user unworded.
    EXPECT_EQ(o.err.find("filesystem error"), std::string::npos) << o.err;
    // c.wav is the last argument, after all three broken inputs, so its markers show that none of
    // them ended the batch.
    EXPECT_EQ(PartStarts(MarksFile(loops + "/b.wav"), 88200).size(), 16u) << o.out;
    EXPECT_EQ(PartStarts(MarksFile(folder.File("c.wav")), 88200).size(), 16u) << o.out;
}

// A disk that fills up while the files of a loop are written, with --force:
// whichever file fails, every old file stays as it was and nothing is left over.
TEST(HostileInput, AFullDiskLeavesEveryOldFileAsItWas) {
    // Fails the first, second and third write in turn, so that zero, one or two new files have
    // already been written when the error comes.
    for (int failing = 0; failing < 3; ++failing) {
        const ScratchFolder folder;
        const std::vector<std::string> paths = {folder.File("loop.wav.zdk"), folder.File("loop.preset"),
                                                folder.File("loop.mid")};
        for (const std::string& path : paths) WriteBytes(path, {'o', 'l', 'd'});
        int calls = 0;
        // The plan is handed its write function, which lets the test stand in for the disk. The
        // lambda holds `calls` and `failing` by reference, so both must outlive the plan.
        OutputPlan plan(true,
                        [&](const std::string& path, const std::vector<uint8_t>& bytes) -> std::optional<std::string> {
                            // The counter rises on every call, but only one call matches: with
                            // `failing` at 1, call 0 really writes its file and call 1 reports the
                            // full disk.
                            if (calls++ == failing) return "No space left on device";
                            return WriteNewFile(path, bytes);
                        });
        for (const std::string& path : paths) plan.Add(path, {'n', 'e', 'w'});
        RunFiles run;
        try {
            plan.WriteAll(run);
            ADD_FAILURE() << "the write of file " << failing << " failed unnoticed";
        } catch (const SliceError& error) {
            // The message must name the target at index `failing`, which holds only if the plan
            // writes files in the order they were added.
            EXPECT_EQ(std::string(error.what()), "cannot write " + paths[static_cast<size_t>(failing)] +
                                                     ": No space left on device; every file is as it was");
        }
        for (const std::string& path : paths) EXPECT_EQ(ReadText(path), "old") << path;
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.exists() ? 1 : 0;
        EXPECT_EQ(files, paths.size()) << "no temporary file is left";
    }
}

TEST(HostileInput, AnOutputThatCannotBeWrittenNamesItsTargetAndTheReason) {
    const ScratchFolder folder;
    const std::string loop = folder.File("beat.wav");
    WriteLoop(loop, kBeat);
    // /dev/null exists but is not a folder, so nothing can be made beneath it, even by root; a
    // folder without write permission would not stop root.
    const Outcome o = RunSlice({loop, "--preset", "/dev/null/beat.preset"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "zendrik-slice: " + loop +
                         ": cannot make the folder /dev/null for /dev/null/beat.preset: Not a directory\n");
    // The loop itself is good, yet its marker file must be absent too: one output that fails keeps
    // back the others of that loop.
    EXPECT_FALSE(std::filesystem::exists(loop + ".zdk"));
}

}  // namespace
}  // namespace zslice::testing
