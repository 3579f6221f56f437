// SPDX-License-Identifier: GPL-3.0-or-later
// One thread renders blocks with every Voice sounding while another loads
// loops and chunks, switches bars, parts and tempo and edits patterns, as a
// host's user-interface thread does, and a third recomputes the timing as a
// second host thread may. Run under ThreadSanitizer and AddressSanitizer,
// this proves the sharing of record, grid and samples.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/shared_field.h"
#include "host/my_plug.h"
#include "persist/loop_loading.h"
#include "tests/host/wav_fixture.h"
#include "tests/stress/stress_host.h"

namespace zendrik {
namespace {

using testing::hostTempo;
constexpr auto Host = testing::TempoHost;

struct Loops {
    zhost::testing::TempFolder folder;
    std::vector<std::string> paths;
    Loops() {
        const int frames[] = {88200, 20000, 176400, 5000};
        for (int i = 0; i < 4; ++i) {
            paths.push_back(folder.File("loop" + std::to_string(i) + ".wav"));
            zhost::testing::WriteWave16(paths.back(), 1 + i % 2, frames[i], 44100,
                                        [i](int c, int f) { return static_cast<int16_t>((f * (i + 3) + c) % 32000); });
        }
    }
};

void EditLikeAUser(MyPlug& plug, const Loops& loops, std::atomic<bool>& stop, std::atomic<int>& rounds) {
    EffectProgram& r = plug.record();
    for (int round = 0; !stop; ++round) {
        auto incoming = std::make_unique<EffectProgram>();
        std::strcpy(incoming->wavePath, loops.paths[round % loops.paths.size()].c_str());
        incoming->waveLength = 88200;
        for (int i = 0; i < kMarkerCount; ++i) incoming->markers[i] = i * 88200 / 16;
        incoming->attack = incoming->release = 40;
        incoming->fade = round % 500;
        incoming->partCount = 4 + round % 13;
        incoming->tempoLock = round % 3 == 0;
        plug.setChunk(incoming.get(), kRecordSize, false);

        StoreShared(r.bars, 1 + round % 9);
        StoreShared(r.tempo, 60.0f + static_cast<float>(round % 200));
        StoreShared(r.grooveAmount, static_cast<float>(round % 5) / 4.0f);
        plug.instrument().engine().ComputeLoopTiming();
        for (int k = 0; k < kPatternCount; ++k) {
            Pattern& p = r.pattern(k);
            StoreShared(p.pitches[round % 32], (round % 2 ? -1.0f : 1.5f) * static_cast<float>(1 + k % 3));
            StoreShared(p.lengths[(round + 3) % 32], static_cast<float>(round % 5) * 0.7f);
            StoreShared(p.steps[(round + 1) % 32], static_cast<uint8_t>(round % 17));
            StoreShared(p.scratch, static_cast<float>(round % 3) / 2.0f);
        }
        // The editor's part preview: the request fields first, the state last.
        Voice& preview = plug.instrument().engine().voice(kPreviewVoice);
        preview.level.store(1.0f);
        preview.startOffset.store(0);
        preview.state.store(round % 4 == 3 ? kIdle : kStart);
        hostTempo = 90.0 + round % 60;
        zendrik::LoadLoop(plug.instrument().engine(), plug.instrument().displayTexts(),
                          zendrik::LoopMarkers::kFromRecord);
        plug.editIdle();
        ++rounds;
    }
}

// Hosts send some requests on whichever thread they like: a second writer of the grid.
void RecomputeTimingFromAnotherThread(MyPlug& plug, std::atomic<bool>& stop, std::atomic<int>& rounds) {
    for (int round = 0; !stop; ++round) {
        plug.setSampleRate(round % 2 ? 48000.0f : 44100.0f);
        plug.instrument().engine().ComputeLoopTiming();
        ++rounds;
    }
}

TEST(Concurrency, RenderingWhileTheUserEditsEverything) {
    const Loops loops;
    MyPlug plug(Host);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0}, timingRounds{0};
    std::thread user(EditLikeAUser, std::ref(plug), std::cref(loops), std::ref(stop), std::ref(rounds));
    std::thread other(RecomputeTimingFromAnotherThread, std::ref(plug), std::ref(stop), std::ref(timingRounds));

    std::vector<float> left(256), right(256);
    bool finite = true;
    for (int block = 0; block < 3000 || rounds < 200 || timingRounds < 200; ++block) {
        const bool send = block % 25 == 0 || block % 50 == 49;
        const auto off = [block](int key) { return (block + key) % 50 == 49; };
        finite = testing::PlayEveryKey(plug, send, 7, off, left.data(), right.data()) && finite;
    }
    stop = true;
    user.join();
    other.join();
    EXPECT_TRUE(finite);
}

// A host whose audio thread can be stalled inside the block's time request.
// A mutex and a condition variable, not std::atomic's wait: that one misses
// wake-ups in the libstdc++ of Debian's mingw-w64 and hung the Windows run.
struct StallingHost {
    static inline std::atomic<bool> stallNext{false};
    static inline std::mutex lock;
    static inline std::condition_variable changed;
    static inline bool stalled = false;
    static inline bool released = false;

    static intptr_t Answer(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
        static vst2::VstTimeInfo info{};
        if (opcode == vst2::audioMasterVersion) return 2400;
        if (opcode != vst2::audioMasterGetTime) return 0;
        if (stallNext.exchange(false)) {
            std::unique_lock<std::mutex> hold(lock);
            stalled = true;
            changed.notify_all();
            changed.wait(hold, [] { return released; });
        }
        info.tempo = 120.0;
        info.flags = vst2::kVstTempoValid;
        return reinterpret_cast<intptr_t>(&info);
    }
    static void Arm() {
        const std::lock_guard<std::mutex> hold(lock);
        stalled = false;
        released = false;
        stallNext = true;
    }
    static void WaitUntilStalled() {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [] { return stalled; });
    }
    static void Release() {
        const std::lock_guard<std::mutex> hold(lock);
        released = true;
        changed.notify_all();
    }
};

void LoadChunkNaming(MyPlug& plug, const std::string& path) {
    auto record = std::make_unique<EffectProgram>();
    std::memcpy(static_cast<void*>(record.get()), &plug.record(), kRecordSize);
    std::strcpy(record->wavePath, path.c_str());
    record->tempoLock = 1;  // every block asks the host for its time
    ASSERT_EQ(plug.setChunk(record.get(), kRecordSize, false), 1);
}

// A block that outlasts the loop change's wait still plays the loop it started
// with: the samples it holds stay alive until it is over.
TEST(Concurrency, ABlockHeldPastTheWaitKeepsTheOldSamples) {
    zhost::testing::TempFolder folder;
    const std::string before = folder.File("before.wav"), after = folder.File("after.wav");
    zhost::testing::WriteWave16(before, 2, 88200, 44100, [](int, int) -> int16_t { return 16384; });
    zhost::testing::WriteWave16(after, 2, 88200, 44100, [](int, int) -> int16_t { return -8192; });
    MyPlug plug(StallingHost::Answer);
    LoadChunkNaming(plug, before);
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    vst2::VstMidiEvent note{
        vst2::kVstMidiType, sizeof(vst2::VstMidiEvent), 0, 0, 0, 0, {'\x90', 36, 127, 0}, 0, 0, 0, 0};
    vst2::VstEvents list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&note), nullptr}};
    plug.processEvents(&list);
    plug.processReplacing(nullptr, outputs, 512);  // past the attack: the key sounds the loop as it is

    StallingHost::Arm();
    std::thread audio([&] { plug.processReplacing(nullptr, outputs, 512); });
    StallingHost::WaitUntilStalled();
    LoadChunkNaming(plug, after);  // gives up waiting for the stalled block
    StallingHost::Release();
    audio.join();
    for (int i = 0; i < 512; ++i) ASSERT_NEAR(left[i], 0.5f, 1e-5) << "the stalled block, frame " << i;

    plug.processReplacing(nullptr, outputs, 512);
    EXPECT_NEAR(left[511], -0.25f, 1e-5) << "the next block plays the new loop";
}

}  // namespace
}  // namespace zendrik
