// SPDX-License-Identifier: GPL-3.0-or-later
// The factory presets: what their generator writes, put into a preset folder
// with their loop by the install step, and what their keys play there.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/process.h"
#include "tests/host/playback.h"
#include "tests/render/render_fixture.h"
#include "tools/hostlib/record_layout.h"

namespace zrender::testing {
namespace {

namespace rec = zhost::record;

// Generated presets are compared byte for byte with the shipped ones, then loaded into plug-in
// instances and judged by what their keys play. PresetFolderScope points the settings and data
// folders into a scratch folder and has to be in place before a plug-in is made or the renderer is
// run. InstallInto fills a preset folder there with the install script. Play turns one key into a
// bar of output, which is then checked with Peak or sample by sample against the loop.
constexpr int64_t kLoopFrames = 88200;
// Sample comparisons leave out the first 40 frames of a part, where the output is not yet equal to
// the loop.
constexpr int64_t kAttack = 40;
const std::filesystem::path kShipped = std::filesystem::path(ZENDRIK_SOURCE_DIR) / "resources" / "presets";
const char* const kPresets[] = {"demo.preset",      "finger-drums.preset", "reversed.preset",
                                "half-time.preset", "stutters.preset",     "scratch.preset"};

// The start is cut down to a whole frame: 5512.5 becomes 5512 and 2 * 5512.5 is 11025, so the
// sixteenths are 5512 and 5513 frames long in turn.
int64_t Sixteenth(int j) { return static_cast<int64_t>(5512.5 * j); }

// The plug-in's setting and data folders inside the test's folder, and no dialogs.
class PresetFolderScope {
public:
    explicit PresetFolderScope(const ScratchFolder& folder) {
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"XDG_CONFIG_HOME", folder.File("config")},
                                                              {"XDG_DATA_HOME", folder.File("data")},
                                                              {"ZENDRIK_DIALOG_PROGRAM", "/bin/false"}}) {
            // The old value is saved before it is overwritten. An empty optional marks a variable
            // that was not set, so that the destructor removes it again instead of leaving it
            // defined.
            saved_.push_back({name, platform::EnvironmentValue(name)});
            platform::SetEnvironmentValue(name, value);
        }
    }
    ~PresetFolderScope() {
        for (const auto& [name, value] : saved_) {
            if (value)
                platform::SetEnvironmentValue(name, *value);
            else
                platform::RemoveEnvironmentValue(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string InstallInto(const ScratchFolder& folder) {
    const std::string presets = folder.File("presets");
    const std::string command =
        "bash '" ZENDRIK_SOURCE_DIR "/tools/install-presets.sh' " + ShellQuoted(presets) + " >/dev/null";
    // The script's standard output is discarded but its error output is not, so the reason for a
    // non-zero status can still be read in the test's log.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return presets;
}

// One bar of the key, then its release and fade, so that the next key starts alone.
zhost::testing::Stereo Play(zhost::Instance& instance, int note) {
    zhost::testing::Stereo bar = zhost::testing::Render(instance, kLoopFrames, {zhost::testing::On(0, note)});
    zhost::testing::Render(instance, 4096, {zhost::testing::Off(0, note)});
    return bar;
}

// Covers both channels from `from` up to but not including `to`; an empty range gives 0. The
// caller keeps `to` within the rendered length, as the index is not checked here.
double Peak(const zhost::testing::Stereo& s, int64_t from, int64_t to) {
    double peak = 0.0;
    for (int64_t i = from; i < to; ++i)
        peak = std::max({peak, std::fabs(double{s.left[i]}), std::fabs(double{s.right[i]})});
    return peak;
}

TEST(FactoryPresets, TheShippedFilesAreTheGeneratorsOutput) {
    const ScratchFolder folder;
    const std::string generator = (std::filesystem::path(kTool).parent_path() / "zendrik-make-presets").string();
    const Outcome o = RunProgram(generator, {kPlugin, folder.path().string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The loop below looks only at the listed names, so this count is what catches a file the
    // generator writes beyond them.
    EXPECT_EQ(FilesIn(folder.path()).size(), std::size(kPresets));
    for (const char* name : kPresets) {
        const std::vector<uint8_t> shipped = ReadBytes((kShipped / name).string());
        EXPECT_EQ(shipped.size(), rec::kRecordBytes) << name;
        EXPECT_TRUE(ReadBytes(folder.File(name)) == shipped) << name << " differs from what the generator writes";
    }
    // The demo is the example's demo, with its loop named.
    std::vector<uint8_t> demo = ReadBytes((kShipped / "demo.preset").string());
    const std::vector<uint8_t> example = ReadBytes((kExamples / "demo.preset").string());
    ASSERT_EQ(example.size(), demo.size());
    // The path at the start, the markers and the wave length are taken over from the example. The
    // final comparison then covers the whole record, so these three fields are the only ones in
    // which the two demos may differ.
    std::copy_n(example.begin(), rec::kWavePathSize, demo.begin());
    std::copy_n(example.begin() + rec::kMarkersAt, 4 * rec::kMarkerCount, demo.begin() + rec::kMarkersAt);
    std::copy_n(example.begin() + rec::kWaveLengthAt, 4, demo.begin() + rec::kWaveLengthAt);
    EXPECT_TRUE(demo == example);
}

TEST(FactoryPresets, InstalledTheyFindTheirLoopAndEveryKeySounds) {
    const ScratchFolder folder;
    // Declared after the folder and before the plug-ins. Destruction runs the other way round, so
    // the plug-ins are gone before the environment is restored, and the folder outlives both.
    const PresetFolderScope scope(folder);
    const std::string presets = folder.File("presets");
    std::filesystem::create_directories(presets);
    WriteBytes(presets + "/stutters.preset", {'m', 'i', 'n', 'e'});
    InstallInto(folder);
    EXPECT_EQ(ReadText(presets + "/stutters.preset"), "mine") << "what is there is kept";
    EXPECT_TRUE(ReadBytes(presets + "/waveloops/drumloop.wav") == ReadBytes((kExamples / "drumloop.wav").string()));
    for (const char* name : kPresets) {
        // This name holds the four bytes written above, which the script had to keep, and not a
        // preset record.
        if (std::string(name) == "stutters.preset") continue;
        const std::vector<uint8_t> preset = ReadBytes(presets + "/" + name);
        ASSERT_EQ(preset.size(), rec::kRecordBytes) << name;
        // A new instance for each preset, so nothing a former one loaded or played can make this
        // one sound.
        zhost::testing::Plugin plugin;
        ASSERT_EQ(plugin->SetChunk(preset), 1) << name;
        // The chunk read back has to carry the full path of the installed loop, which shows that
        // the plug-in found the file and did not just keep the stored text.
        EXPECT_EQ(zhost::testing::TextAt(plugin->GetChunk(), rec::kWavePathAt), presets + "/waveloops/drumloop.wav")
            << name;
        const zhost::testing::Stereo loop = Play(*plugin, 36);
        EXPECT_GT(Peak(loop, 0, kLoopFrames), 0.1) << name;
        for (int note = 37; note < 40; ++note) {
            const zhost::testing::Stereo key = Play(*plugin, note);
            EXPECT_GT(Peak(key, 0, kLoopFrames), 0.05) << name << " key " << note;
        }
    }
}

// A new user's first use: no folder stored, no script run. The plug-in and the
// renderer both make the default folder with the factory content and find the
// presets' loop in its waveloops by name.
TEST(FactoryPresets, TheFirstUseFolderServesThePlugInAndTheRenderer) {
    const std::string shipped = (kShipped / "stutters.preset").string();
    {
        // The inner block ends this folder and scope before the renderer's turn. The renderer gets
        // a folder of its own and has to create the content itself, not find what the plug-in
        // made.
        const ScratchFolder folder;
        const PresetFolderScope scope(folder);
        zhost::testing::Plugin plugin;
        ASSERT_EQ(plugin->SetChunk(ReadBytes(shipped)), 1);
        EXPECT_EQ(zhost::testing::TextAt(plugin->GetChunk(), rec::kWavePathAt),
                  folder.File("data/Zendrik/waveloops/drumloop.wav"));
        EXPECT_GT(Peak(Play(*plugin, 36), 0, kLoopFrames), 0.1);
        // The folder chosen on first use is also stored: the settings file must hold this one line
        // and nothing else.
        EXPECT_EQ(ReadText(folder.File("config/Orvanek/Zendrik.conf")),
                  "PresetPath=" + folder.File("data/Zendrik") + "\n");
    }
    const ScratchFolder folder;
    const PresetFolderScope scope(folder);
    const std::string out = folder.File("st.wav");
    // No --loop is given, so the sound has to come from the loop the preset names. The renderer is
    // a separate process and learns the folders from the environment that the scope has set.
    const Outcome o = RunTool({"--preset", shipped, "--notes", "C1@0:4", "--out", out});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(ReadBytes(folder.File("data/Zendrik/stutters.preset")) == ReadBytes(shipped));
    const Stereo played = ReadWav(out);
    EXPECT_GT(*std::max_element(played.left.begin(), played.left.end()), 0.1f);
}

TEST(FactoryPresets, FingerDrumsPlayOnePartPerKey) {
    const ScratchFolder folder;
    const PresetFolderScope scope(folder);
    const std::string presets = InstallInto(folder);
    const Stereo loop = ReadWav((kExamples / "drumloop.wav").string());
    zhost::testing::Plugin plugin;
    ASSERT_EQ(plugin->SetChunk(ReadBytes(presets + "/finger-drums.preset")), 1);
    // Parts 0 and 4 start on exact frames, 0 and 22050. Parts 9 and 15 start on halves that are
    // cut down, 49612.5 to 49612 and 82687.5 to 82687, so both kinds of start are compared.
    for (const int part : {0, 4, 9, 15}) {
        const zhost::testing::Stereo out = Play(*plugin, 36 + part);
        const int64_t length = Sixteenth(part + 1) - Sixteenth(part);
        int64_t off = 0;
        // `off` counts the frames in which either channel strays from the loop by more than 1e-5.
        // The comparison stops one frame before the part's end: part 0 is 5512 frames long and is
        // checked from 40 to 5510.
        for (int64_t t = kAttack; t < length - 1; ++t) {
            const auto source = static_cast<size_t>(Sixteenth(part) + t);
            off += std::fabs(out.left[t] - loop.left[source]) > 1e-5f ||
                   std::fabs(out.right[t] - loop.right[source]) > 1e-5f;
        }
        EXPECT_EQ(off, 0) << "key " << 36 + part << " plays part " << part + 1;
        // Silence is demanded from frame 5592, which leaves 80 frames after the part for its end
        // to die away.
        EXPECT_EQ(Peak(out, 5512 + 2 * kAttack, kLoopFrames), 0.0) << "and nothing else";
        // The keys sixteen notes higher are checked only for being heard and for stopping in time,
        // not sample by sample.
        const zhost::testing::Stereo backwards = Play(*plugin, 52 + part);
        EXPECT_GT(Peak(backwards, 0, length), 0.05) << "key " << 52 + part;
        EXPECT_EQ(Peak(backwards, 5512 + 2 * kAttack, kLoopFrames), 0.0) << "key " << 52 + part;
    }
}

}  // namespace
}  // namespace zrender::testing
