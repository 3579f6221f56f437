// SPDX-License-Identifier: GPL-3.0-or-later
// The preset folder of the Windows build, through zendrik.dll: the registry
// value names a drive-letter folder, and a chunk whose loop has moved finds it
// by name in that folder's waveloops.
#include <filesystem>
#include <optional>

#include "platform/dialogs.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/playback.h"
#include "tests/windows/registry_tool.h"

namespace zhost::testing {
namespace {

using zendrik::windows_testing::kZendrikKey;
using zendrik::windows_testing::Reg;

constexpr int kLoopFrames = 22050;

int16_t Ramp(int channel, int frame) { return static_cast<int16_t>((frame % 1000) * (channel ? -20 : 20)); }

std::string WavePath(Instance& instance) { return TextAt(instance.GetChunk(), kWavePathAt); }
int32_t WaveLength(Instance& instance) { return ReadAt<int32_t>(instance.GetChunk(), kWaveLengthAt); }

// A record naming its loop where it is not on this system.
void SetChunkNaming(Instance& instance, const std::string& wavePath) {
    std::vector<uint8_t> chunk = instance.GetChunk();
    WriteTextAt(chunk, kWavePathAt, kWavePathSize, wavePath);
    ASSERT_EQ(instance.SetChunk(chunk), 1);
}

class WindowsPresetFolder : public ::testing::Test {
protected:
    WindowsPresetFolder() {
        std::filesystem::create_directories(waveloops);
        WriteWave16(waveloops + "\\beat.wav", 2, kLoopFrames, 44100, Ramp);
    }
    std::string StoredPresetPath() {
        const std::optional<std::string> listed = Reg({"query", kZendrikKey, "/v", "PresetPath"});
        return listed.value_or("(no value)");
    }

    zendrik::windows_testing::SavedPresetPath savedSetting;
    DialogRecorder dialogs;  // no system dialog may block a test; unanswered ones are cancelled
    TempFolder temp;
    std::string presets = temp.File("Presets");
    std::string waveloops = presets + "\\waveloops";
};

TEST_F(WindowsPresetFolder, IsADriveLetterPath) { ASSERT_EQ(presets.substr(1, 2), ":\\") << presets; }

TEST_F(WindowsPresetFolder, AMovedLoopIsFoundByNameInTheStoredFoldersWaveloops) {
    ASSERT_TRUE(platform::WritePresetPath(presets));
    // As a Windows machine, a Linux machine and a drive-relative name store it.
    for (const char* stored : {"D:\\Loops gone\\beat.wav", "/home/someone/loops/beat.wav", "E:beat.wav"}) {
        Plugin plugin;
        SetChunkNaming(*plugin, stored);
        EXPECT_EQ(WavePath(*plugin), waveloops + "\\beat.wav") << stored;
        EXPECT_EQ(WaveLength(*plugin), kLoopFrames) << stored;
    }
}

// The first use takes the application-data folder with the factory content and
// asks nothing; a stored folder that has gone is asked for again, from its path,
// and the answer goes into the registry and serves the search for a moved loop at once.
TEST_F(WindowsPresetFolder, TheFirstUseTakesTheApplicationDataFolderAndAGoneOneIsAskedFor) {
    zendrik::windows_testing::DeletePresetPath();
    {
        const size_t seen = dialogs.Calls().size();
        Plugin plugin;
        SetChunkNaming(*plugin, "D:\\gone\\drumloop.wav");
        const std::string folder = platform::DefaultPresetFolder();
        EXPECT_EQ(WavePath(*plugin), folder + "\\waveloops\\drumloop.wav");
        EXPECT_EQ(dialogs.Calls().substr(seen), "");
        EXPECT_EQ(platform::ReadPresetPath(), folder);
        EXPECT_TRUE(std::filesystem::exists(folder + "\\stutters.preset"));
    }
    const std::string gone = temp.File("Old Presets");
    ASSERT_TRUE(platform::WritePresetPath(gone));
    const size_t seen = dialogs.Calls().size();
    dialogs.Reply(presets);
    Plugin plugin;
    SetChunkNaming(*plugin, "D:\\gone\\beat.wav");
    EXPECT_EQ(WavePath(*plugin), waveloops + "\\beat.wav");
    const std::string calls = dialogs.Calls().substr(seen);
    EXPECT_NE(calls.find("--filename=" + gone + "\\\n"), std::string::npos) << calls;
    EXPECT_EQ(platform::ReadPresetPath(), presets);
    EXPECT_NE(StoredPresetPath().find("REG_SZ    " + presets), std::string::npos) << StoredPresetPath();
}

TEST_F(WindowsPresetFolder, WithNoWayToAskTheApplicationDataFolderIsStored) {
    const WithoutDialogs noDialogs;
    if (platform::DialogsAvailable()) GTEST_SKIP() << "this Windows can show the folder browser";
    Plugin plugin;
    SetChunkNaming(*plugin, "D:\\gone\\beat.wav");
    EXPECT_EQ(platform::ReadPresetPath(), platform::DefaultPresetFolder());
    EXPECT_TRUE(std::filesystem::is_directory(platform::DefaultPresetFolder()));
}

}  // namespace
}  // namespace zhost::testing
