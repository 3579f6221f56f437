// SPDX-License-Identifier: GPL-3.0-or-later
// Renders between the builds: each build plays the same scenarios through its
// plug-in and keeps the bytes; the other build plays them again and must give
// the same bytes. tools/windows-test.sh runs the Linux build's renders, then
// each Windows build's (x64 and 32-bit x86) with the comparison, then the Linux
// build's comparison, so that every build is held to the same bits.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/exchange/exchange_folder.h"
#include "tests/host/playback.h"

namespace zhost::testing {
namespace {

namespace fs = std::filesystem;

struct Scenario {
    const char* name;
    int32_t block;
    float scratch;
};

// Every key busy: a note on every step at fractional and backward pitches,
// gliding where the pattern scratches; note-offs with their fades, retriggers,
// starts at odd frames.
constexpr Scenario kScenarios[] = {
    {"glides-512", 512, 0.5f},
    {"steady-64", 64, 0.0f},
    {"glides-7", 7, 1.5f},
    {"glides-4096", 4096, 0.25f},
};

std::vector<NoteEvent> Notes() {
    std::vector<NoteEvent> notes;
    for (int key = 0; key < 32; ++key) {
        const int64_t start = 37 * key;
        notes.push_back(On(start, 36 + key, 40 + 2 * key));
        notes.push_back(On(start + 20000 + 301 * key, 36 + key, 90));  // a retrigger over the sound
        notes.push_back(Off(start + 50000 + 13 * key, 36 + key));
        notes.push_back(Off(start + 50001 + 13 * key, 36 + key));
        notes.push_back(On(start + 70000, 36 + key, 100));
    }
    return notes;
}

std::vector<char> RenderBytes(const Scenario& s, const std::string& wave) {
    Plugin plugin;
    LoadLoop(*plugin, wave, [&](std::vector<uint8_t>& chunk) {
        const float pitches[] = {1.5f, -1.0f, 0.75f, -2.0f, 1.25f, 1.0f, -0.6f};
        WriteAt<int32_t>(chunk, kPartCountAt, 16);
        for (int k = 0; k < 32; ++k) {
            WriteAt<float>(chunk, ScratchAt(k), s.scratch);
            for (int step = 0; step < 32; ++step) {
                WriteAt<uint8_t>(chunk, StepAt(k, step), static_cast<uint8_t>(1 + (step * 5 + k) % 16));
                WriteAt<float>(chunk, LengthAt(k, step), 0.4f + static_cast<float>(step % 3) * 0.3f);
                WriteAt<float>(chunk, PitchAt(k, step), pitches[(step + k) % 7]);
                WriteAt<float>(chunk, VolumeAt(k, step), 0.2f + 0.1f * static_cast<float>(step % 8));
            }
        }
    });
    const Stereo out = Render(*plugin, 100000, Notes(), s.block);
    std::vector<char> bytes(2 * out.left.size() * sizeof(float));
    std::memcpy(bytes.data(), out.left.data(), out.left.size() * sizeof(float));
    std::memcpy(bytes.data() + out.left.size() * sizeof(float), out.right.data(), out.right.size() * sizeof(float));
    return bytes;
}

std::string WaveIn(const fs::path& folder) {
    const std::string wave = (folder / "render-loop.wav").string();
    WriteWave16(wave, 2, 88200, 44100,
                [](int c, int i) { return static_cast<int16_t>((i * 37 + c * 1000) % 30000 - 15000); });
    return wave;
}

fs::path RenderFile(const fs::path& folder, const Scenario& s) { return folder / (std::string("render-") + s.name); }

TEST(RenderExchange, KeepsTheRenderOfEachScenario) {
    const fs::path folder = ExchangeFolder(ZENDRIK_SYSTEM);
    fs::create_directories(folder);
    const std::string wave = WaveIn(folder);
    for (const Scenario& s : kScenarios) {
        const std::vector<char> bytes = RenderBytes(s, wave);
        std::ofstream(RenderFile(folder, s), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST(ForeignRender, SameBytesAsTheOtherBuild) {
    const fs::path theirs = ExchangeFolder(ZENDRIK_OTHER_SYSTEM);
    if (!fs::exists(RenderFile(theirs, kScenarios[0]))) {
        GTEST_SKIP() << "no renders of the " ZENDRIK_OTHER_SYSTEM " build here";
    }
    const TempFolder own;
    const std::string wave = WaveIn(own.File(""));
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        std::ifstream in(RenderFile(theirs, s), std::ios::binary);
        const std::vector<char> expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::vector<char> bytes = RenderBytes(s, wave);
        ASSERT_EQ(bytes.size(), expected.size());
        const auto differs = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
        EXPECT_TRUE(differs.first == bytes.end())
            << "first difference at sample " << (differs.first - bytes.begin()) / 4 << " of " << bytes.size() / 4
            << " (left channel, then right)";
    }
}

}  // namespace
}  // namespace zhost::testing
