// SPDX-License-Identifier: GPL-3.0-or-later
// The host saves the LV2 instance's state on its own thread while the audio
// thread plays notes and follows the host tempo: meant for ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/effect_program.h"
#include "engine/voice.h"
#include "tests/host/wav_fixture.h"
#include "tests/lv2/lv2_test_host.h"

namespace zendrik::testing {
namespace {

// Plays on one thread while another saves the same instance over and over, so that ThreadSanitizer
// can observe both paths side by side. The record is built and restored before the audio thread
// starts; from then on one thread calls Run and the other Save, and they share an atomic flag that
// ends the saving.
TEST(Lv2Stress, SavesBesideTheAudioThread) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("loop.wav");
    zhost::testing::WriteWave16(loop, 2, 20000, 44100,
                                [](int c, int i) { return static_cast<int16_t>((i * 31 + c * 500) % 20000 - 10000); });
    Lv2World world;
    Lv2Plugin plugin(world, 44100.0);
    std::vector<uint8_t> record(kRecordSize);
    // The program is constructed inside the vector's bytes, so setting its fields fills the very
    // record that Restore receives.
    auto* r = new (record.data()) EffectProgram();
    std::snprintf(r->wavePath, sizeof r->wavePath, "%s", loop.c_str());
    r->partCount = 8;
    r->bars = 1;
    r->tempo = 120.0f;
    r->tempoLock = 1;
    r->waveLength = 20000;
    // Eight parts need nine markers; the last, 2500 * 8 = 20000, is the wave length.
    for (int i = 0; i <= 8; ++i) r->markers[i] = 2500 * i;
    for (int k = 0; k < kKeyCount; ++k) {
        for (int s = 0; s < 16; ++s) {
            r->pattern(k).steps[s] = static_cast<uint8_t>(1 + s % 8);
            r->pattern(k).lengths[s] = 1.0f;
            r->pattern(k).pitches[s] = 1.0f;
            r->pattern(k).volumes[s] = 1.0f;
        }
    }
    ASSERT_EQ(plugin.Restore(record, ""), LV2_STATE_SUCCESS);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        for (int block = 0; block < 400; ++block) {
            const auto key = static_cast<uint8_t>(36 + block % 32);
            const double tempo = 100.0 + block % 40;
            // The key released was struck 25 blocks earlier: block 25 releases key 36, which block
            // 0 struck. Many notes therefore overlap while the state is saved.
            plugin.Run({{0, 0x90, key, 100}, {128, 0x80, static_cast<uint8_t>(36 + (block + 7) % 32), 0}}, &tempo,
                       left.data(), right.data(), 256);
        }
        done = true;
    });
    int saves = 0;
    while (!done) {
        const Lv2Plugin::Saved saved = plugin.Save();
        ASSERT_EQ(saved.record.size(), size_t{kRecordSize});
        ++saves;
    }
    audio.join();
    EXPECT_GT(saves, 0);
}

}  // namespace
}  // namespace zendrik::testing
