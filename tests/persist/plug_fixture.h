// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in object built directly, for what the host cannot see: the display
// texts, fixed-wave mode and the suspend and resume calls.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "host/my_plug.h"
#include "tests/host/wav_fixture.h"
#include "tests/persist/sandbox.h"

namespace zendrik::testing {

inline constexpr int kLoopFrames = 88200;

class CountingPlug : public MyPlug {
public:
    CountingPlug() : MyPlug(QuietHost) {}
    void suspend() override {
        ++suspends;
        MyPlug::suspend();
    }
    void resume() override {
        ++resumes;
        MyPlug::resume();
    }
    int suspends = 0;
    int resumes = 0;
};

class PlugTest : public ::testing::Test {
protected:
    void SetUp() override {
        presets = sandbox.PresetFolder();
        zhost::testing::WriteWave16(loop, 1, kLoopFrames, 44100,
                                    [](int, int f) { return static_cast<int16_t>(f % 3000); });
        LoadWave(loop);
    }
    // Loads a loop through a chunk, as the host does.
    void LoadWave(const std::string& path) {
        auto incoming = std::make_unique<EffectProgram>();
        std::memcpy(static_cast<void*>(incoming.get()), &plug->record(), kRecordSize);
        std::snprintf(incoming->wavePath, sizeof incoming->wavePath, "%s", path.c_str());
        ASSERT_EQ(plug->setChunk(incoming.get(), kRecordSize, false), 1);
    }
    EffectProgram& record() { return plug->record(); }
    BeatEngine& engine() { return plug->instrument().engine(); }
    DisplayTexts& texts() { return plug->instrument().displayTexts(); }

    Sandbox sandbox;
    std::string presets;
    std::string loop = sandbox.File("beat.wav");
    std::unique_ptr<CountingPlug> plug = std::make_unique<CountingPlug>();
};

}  // namespace zendrik::testing
