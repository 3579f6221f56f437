// SPDX-License-Identifier: GPL-3.0-or-later
// Process computes the Voices' read positions side by side before it mixes;
// ProcessVoiceByVoice computes each Voice's alone while it plays, as the engine
// always did. Whatever the patterns, requests, tempo and block sizes, both must
// add the same bits into the host's buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/beat_engine.h"
#include "engine/text_field.h"
#include "engine/voice_requests.h"
#include "tests/engine/fake_engine_host.h"
#include "tests/host/wav_fixture.h"

namespace zendrik {
namespace {

struct Side {
    std::unique_ptr<EffectProgram> record = std::make_unique<EffectProgram>();
    testing::FakeEngineHost host;
    BeatEngine engine{*record, host};
};

template <typename T, std::size_t N>
T Pick(std::minstd_rand& random, const T (&choices)[N]) {
    return choices[random() % N];
}

// Patterns that reach every path: empty steps, notes of no length and of many
// steps, backward and fractional pitches, glides up and down, silent volumes.
void Randomise(EffectProgram& r, std::minstd_rand& random) {
    const float lengths[] = {0.0f, 0.2f, 0.5f, 1.0f, 1.5f, 2.0f, 4.0f, 0.013f};
    const float pitches[] = {1.0f, -1.0f, 2.0f, -2.0f, 0.5f, -0.75f, 1.37f, 0.0f, 3.0f, -0.3f};
    const float scratches[] = {0.0f, 0.0f, 0.3f, 1.0f, 2.5f};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int k = 0; k < kPatternCount; ++k) {
        Pattern& p = r.pattern(k);
        p.scratch = Pick(random, scratches);
        for (int s = 0; s < kStepCount; ++s) {
            p.steps[s] = random() % 5 == 0 ? 0 : static_cast<uint8_t>(1 + random() % 16);
            p.lengths[s] = random() % 4 == 0 ? unit(random) * 3.0f : Pick(random, lengths);
            p.pitches[s] = random() % 4 == 0 ? unit(random) * 4.0f - 2.0f : Pick(random, pitches);
            p.volumes[s] = random() % 6 == 0 ? 0.0f : unit(random);
        }
    }
    const int32_t attacks[] = {1, 40, 400};  // an attack of 0 would silence every note
    const int32_t releases[] = {1, 40, 441, 5000};
    const int32_t fades[] = {1, 40, 3000};
    r.attack = Pick(random, attacks);
    r.release = Pick(random, releases);
    r.fade = Pick(random, fades);
    r.partCount = static_cast<int32_t>(4 + random() % 13);
}

void Request(Side& side, int voice, int32_t offset, uint32_t kind) {
    Voice& v = side.engine.voice(voice);
    switch (kind) {
        case 0: RequestStart(v, 0.8f, offset); break;
        case 1: RequestRetrigger(v, 0.6f, offset); break;
        case 2: RequestStop(v, offset); break;
        default: SilenceVoice(v); break;
    }
}

int32_t BlockSize(std::minstd_rand& random) {
    const int32_t sizes[] = {1, 2, 7, 16, 17, 64, 100, 256, 512, 1024, 4096};
    return random() % 3 == 0 ? static_cast<int32_t>(1 + random() % 4096) : Pick(random, sizes);
}

// Plays the same scenario on both sides, block by block, and compares the bits.
void PlayBoth(const std::string& loop, uint32_t seed, int blocks, bool oneBuffer = false) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::minstd_rand random(seed);
    Side planned, alone;
    for (Side* side : {&planned, &alone}) CopyText(side->record->wavePath, loop);
    planned.engine.ReadLoop();
    alone.engine.ReadLoop();
    ASSERT_GE(planned.engine.Samples().last, 320) << "not the default loop: " << planned.record->wavePath;
    Randomise(*planned.record, random);
    std::memcpy(static_cast<void*>(alone.record.get()), planned.record.get(), sizeof(EffectProgram));
    planned.engine.ComputeLoopTiming();
    alone.engine.ComputeLoopTiming();

    std::vector<float> plannedLeft, plannedRight, aloneLeft, aloneRight;
    int soundingBlocks = 0;
    for (int b = 0; b < blocks; ++b) {
        const int32_t frames = BlockSize(random);
        // Host buffers that already hold sound: the additions' order shows in the bits.
        plannedLeft.assign(static_cast<std::size_t>(frames), 0.0f);
        for (std::size_t i = 0; i < plannedLeft.size(); ++i) plannedLeft[i] = 0.01f * static_cast<float>(i % 7);
        plannedRight = plannedLeft;
        aloneLeft = plannedLeft;
        aloneRight = plannedLeft;

        for (int n = static_cast<int>(random() % 4); n > 0; --n) {
            const int voice = static_cast<int>(random() % kVoiceCount);
            const auto offset = static_cast<int32_t>(random() % static_cast<uint32_t>(frames));
            const auto kind = static_cast<uint32_t>(random() % 10 < 9 ? random() % 3 : 3);
            Request(planned, voice, offset, kind);
            Request(alone, voice, offset, kind);
        }
        if (random() % 40 == 0) {  // the tempo lock, on or off, following a host tempo that changes
            const int32_t lock = planned.record->tempoLock ? 0 : 1;
            const double tempo = 60.0 + static_cast<double>(random() % 120);
            for (Side* side : {&planned, &alone}) {
                side->record->tempoLock = lock;
                side->host.tempo = tempo;
            }
        }
        if (random() % 60 == 0) {  // the editor moves the tempo
            const float tempo = 70.0f + static_cast<float>(random() % 100);
            for (Side* side : {&planned, &alone}) {
                side->record->tempo = tempo;
                side->engine.ComputeLoopTiming();
            }
        }
        // A host may hand the same buffer for both outputs: the right channel then adds onto the left.
        planned.engine.Process(plannedLeft.data(), oneBuffer ? plannedLeft.data() : plannedRight.data(), frames);
        alone.engine.ProcessVoiceByVoice(aloneLeft.data(), oneBuffer ? aloneLeft.data() : aloneRight.data(), frames);
        ASSERT_EQ(std::memcmp(plannedLeft.data(), aloneLeft.data(), plannedLeft.size() * sizeof(float)), 0)
            << "left, block " << b << " of " << frames << " frames";
        ASSERT_EQ(std::memcmp(plannedRight.data(), aloneRight.data(), plannedRight.size() * sizeof(float)), 0)
            << "right, block " << b << " of " << frames << " frames";
        for (std::size_t i = 0; i < plannedLeft.size(); ++i) {
            if (plannedLeft[i] != 0.01f * static_cast<float>(i % 7)) {
                ++soundingBlocks;
                break;
            }
        }
    }
    EXPECT_GT(soundingBlocks, blocks / 4) << "the scenario must sound to show anything";
}

// 321 frames: the shortest loop a file can give; the default loop of 320 is silent.
TEST(PlannedRender, SameBitsAsEachVoiceAloneOnAShortLoop) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("short.wav");
    std::mt19937 samples(7);
    zhost::testing::WriteWave16(loop, 2, 321, 44100,
                                [&](int, int) { return static_cast<int16_t>(samples() % 65536 - 32768); });
    for (uint32_t seed = 1; seed <= 12; ++seed) PlayBoth(loop, seed, 300);
}

TEST(PlannedRender, SameBitsAsEachVoiceAloneIntoOneBufferForBothOutputs) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("short.wav");
    zhost::testing::WriteWave16(loop, 2, 4410, 44100,
                                [](int c, int i) { return static_cast<int16_t>(i * 13 - c * 999); });
    for (uint32_t seed = 50; seed <= 53; ++seed) PlayBoth(loop, seed, 200, true);
}

TEST(PlannedRender, SameBitsAsEachVoiceAloneOnATenMinuteLoop) {
    zhost::testing::TempFolder folder;
    const std::string loop = folder.File("long.wav");
    zhost::testing::WriteWave16(loop, 1, 600 * 44100, 44100,
                                [](int, int i) { return static_cast<int16_t>((int64_t{i} * 7919) % 65536 - 32768); });
    for (uint32_t seed = 100; seed <= 103; ++seed) PlayBoth(loop, seed, 300);
}

}  // namespace
}  // namespace zendrik
