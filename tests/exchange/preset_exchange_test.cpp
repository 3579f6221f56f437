// SPDX-License-Identifier: GPL-3.0-or-later
// Presets between the Linux and the Windows build: each build saves a preset
// naming its loop by its own full path; the other loads it where that path does
// not exist, and finds the loop by name in its preset folder's waveloops.
// tools/test.sh runs the save of both builds, then the loads, in one
// ZENDRIK_EXCHANGE_DIR; without it a build only saves.
#include <filesystem>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "tests/exchange/exchange_folder.h"
#include "tests/host/dialog_recorder.h"
#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t Saw(int channel, int frame) { return static_cast<int16_t>((frame % 441) * 70 * (channel ? -1 : 1)); }

// The loading side's own setting, preset folder and dialogs. The Linux build
// keeps the setting under XDG_CONFIG_HOME, pointed into the test's folder; the
// Windows build keeps it in the registry, whose value comes back afterwards.
class ForeignPreset : public ::testing::Test {
protected:
    ForeignPreset() {
        platform::SetEnvironmentValue("XDG_CONFIG_HOME", temp_.File("config"));
        savedSetting_ = platform::ReadPresetPath();
        fs::create_directories(waveloops);
    }
    ~ForeignPreset() override {
        if (savedSetting_) platform::WritePresetPath(*savedSetting_);
        if (savedConfigHome_) {
            platform::SetEnvironmentValue("XDG_CONFIG_HOME", *savedConfigHome_);
        } else {
            platform::RemoveEnvironmentValue("XDG_CONFIG_HOME");
        }
    }

    TempFolder temp_;
    std::optional<std::string> savedConfigHome_ = platform::EnvironmentValue("XDG_CONFIG_HOME");
    std::optional<std::string> savedSetting_;
    DialogRecorder dialogs;  // unanswered: whatever is asked is cancelled
    std::string presets = temp_.File("presets");
    std::string waveloops = platform::JoinPath(presets, "waveloops");
};

TEST(PresetExchange, SavesAPresetNamingItsLoopByItsFullPath) {
    const fs::path folder = ExchangeFolder(ZENDRIK_SYSTEM);
    fs::create_directories(folder);
    const std::string wave = (folder / "beat.wav").string();
    WriteWave16(wave, 2, 30870, 44100, Saw);
    Plugin plugin;
    LoadLoop(*plugin, wave, [](std::vector<uint8_t>& chunk) {
        WriteTextAt(chunk, kNameAt, 25, "from " ZENDRIK_SYSTEM);
        WriteAt<int32_t>(chunk, kPartCountAt, 8);
        WriteAt<int32_t>(chunk, kBarsAt, 2);
        WriteAt<uint8_t>(chunk, StepAt(5, 3), 7);
        WriteAt<float>(chunk, PitchAt(5, 3), -1.5f);
        WriteAt<float>(chunk, VolumeAt(5, 3), 0.25f);
    });
    const std::vector<uint8_t> preset = plugin->GetChunk();
    ASSERT_EQ(preset.size(), kRecordBytes);
    ASSERT_EQ(TextAt(preset, kWavePathAt), wave);  // the loop loaded from where it was named
    ASSERT_EQ(ReadAt<int32_t>(preset, kWaveLengthAt), 30870);
    std::ofstream(folder / "preset", std::ios::binary)
        .write(reinterpret_cast<const char*>(preset.data()), static_cast<std::streamsize>(preset.size()));
}

TEST_F(ForeignPreset, LoadsThePresetTheOtherSystemSavedWithItsLoopFromWaveloops) {
    const fs::path theirs = ExchangeFolder(ZENDRIK_OTHER_SYSTEM);
    if (!fs::exists(theirs / "preset")) GTEST_SKIP() << "no preset of the " ZENDRIK_OTHER_SYSTEM " build here";
    const std::vector<uint8_t> preset = ReadFile(theirs / "preset");
    ASSERT_EQ(preset.size(), kRecordBytes);
    // Moved away from the stored path, which Wine could otherwise still reach through its drive Z:.
    fs::copy_file(theirs / "beat.wav", platform::JoinPath(waveloops, "beat.wav"));
    fs::remove(theirs / "beat.wav");
    ASSERT_FALSE(fs::exists(TextAt(preset, kWavePathAt))) << "the stored path must not exist on this system";
    ASSERT_TRUE(platform::WritePresetPath(presets));

    Plugin plugin;
    ASSERT_EQ(plugin->SetChunk(preset), 1);
    std::vector<uint8_t> loaded = plugin->GetChunk();
    EXPECT_EQ(TextAt(loaded, kWavePathAt), platform::JoinPath(waveloops, "beat.wav"));
    EXPECT_EQ(ReadAt<int32_t>(loaded, kWaveLengthAt), 30870);
    EXPECT_EQ(TextAt(loaded, kNameAt), "from " ZENDRIK_OTHER_SYSTEM);
    // Everything but the loop's path is as stored, with no status words and no
    // address in the chunk.
    std::vector<uint8_t> expected = preset;
    WriteTextAt(expected, kWavePathAt, kWavePathSize, TextAt(loaded, kWavePathAt));
    WriteAt<uint32_t>(expected, kSampleDataAt, 0);
    WriteAt<uint32_t>(expected, kKeysDownAt, 0);
    WriteAt<uint32_t>(expected, kRefreshAt, 0);
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(dialogs.Calls(), "");  // found without asking anyone
}

}  // namespace
}  // namespace zhost::testing
