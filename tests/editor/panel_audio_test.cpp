// SPDX-License-Identifier: GPL-3.0-or-later
// What the audio thread makes of the control panel's drags: counts that
// reach it before the mouse-up, and the loop length after a tempo drag.
#include <gtest/gtest.h>

#include <cmath>

#include "panel_fixture.h"
#include "tests/host/playback.h"
#include "tools/hostlib/plugin_host.h"

namespace zendrik::testing {
namespace {

constexpr PanelId kPanel = PanelId::kControls;
constexpr int kBlock = 256;

class PanelAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLoop(folder.File("loop.wav"), 30000);
        instance.LoadLoop(folder.File("loop.wav"));
        vst2::AEffect* effect = instance.effect();
        effect->dispatcher(effect, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    }

    void Play(const std::vector<zhost::MidiMessage>& messages) {
        vst2::AEffect* effect = instance.effect();
        zhost::MidiEventList events(messages);
        effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, events.get(), 0.0f);
    }
    // One block; false when it held a value no loop can make.
    bool Render(std::vector<float>* heard = nullptr) {
        float left[kBlock] = {}, right[kBlock] = {};
        float* outputs[] = {left, right};
        vst2::AEffect* effect = instance.effect();
        effect->processReplacing(effect, nullptr, outputs, kBlock);
        bool sane = true;
        for (int i = 0; i < kBlock; ++i) {
            sane = sane && std::isfinite(left[i]) && std::isfinite(right[i]) && std::fabs(left[i]) < 64.0f &&
                   std::fabs(right[i]) < 64.0f;
            if (heard) heard->push_back(left[i]);
        }
        return sane;
    }

    zhost::testing::TempFolder folder;
    Instance instance;
    EffectProgram& record = instance.record();
};

// Every key sounds patterns of notes on all 32 steps, parts 1..16, some backwards.
void FillEveryPattern(EffectProgram& record) {
    for (int k = 0; k < kKeyCount; ++k) {
        Pattern& p = record.pattern(k);
        for (int s = 0; s < kStepCount; ++s) {
            p.steps[s] = static_cast<uint8_t>(16 - (s + k) % 16);
            p.lengths[s] = 0.5f + static_cast<float>((s + k) % 7);
            p.pitches[s] = (s + k) % 3 == 0 ? -1.5f : 0.75f;
            p.volumes[s] = 0.5f;
        }
        p.scratch = static_cast<float>(k % 3) / 2.0f;
    }
}

// A part count or bar count stored while the button is still down reaches the
// audio thread before the patterns are cleaned and the grid is recomputed.
// The sanitizer builds check that no block reads outside the samples or the grid.
TEST_F(PanelAudioTest, CountsChangedDuringADragPlayInsideTheLoopAndTheGrid) {
    FillEveryPattern(record);
    PanelEditor editor(instance);
    std::vector<zhost::MidiMessage> notes;
    for (int k = 0; k < kKeyCount; ++k) notes.push_back({k % 64, 0x90, static_cast<uint8_t>(36 + k), 100});
    Play(notes);
    bool sane = true;
    for (int b = 0; b < 40; ++b) sane = sane && Render();  // every Voice well into its pattern, all 16 parts

    // Down to 4 parts while the Voices play steps up to 31, then up and down again.
    const int partsRow = 30;
    editor.Press(kPanel, 170, partsRow);
    for (const int x : {0, 181, 20, 100, 0, 60}) {
        editor.Move(kPanel, x, partsRow);
        for (int b = 0; b < 30; ++b) sane = sane && Render();
    }
    editor.Release(kPanel, 60, partsRow);
    // Bars from 1 to 9 and back: the grid still has the old loop length until the release.
    const int barsRow = 50;
    editor.Press(kPanel, 0, barsRow);
    for (const int x : {104, 0, 50}) {
        editor.Move(kPanel, x, barsRow);
        for (int b = 0; b < 30; ++b) sane = sane && Render();
    }
    editor.Release(kPanel, 50, barsRow);
    for (int b = 0; b < 100; ++b) sane = sane && Render();
    EXPECT_TRUE(sane);
    EXPECT_EQ(record.partCount, 8);
    EXPECT_EQ(record.bars, 4);
}

using zhost::testing::Onsets;

TEST_F(PanelAudioTest, AfterATempoDragTheLoopRepeatsAtTheNewLength) {
    record.partCount = 4;
    Pattern& one = record.pattern(0);
    for (int s = 0; s < kStepCount; ++s) one.steps[s] = 0;
    one.steps[0] = 1;
    one.lengths[0] = 1.0f;  // an eighth of the loop sounds, then silence until the next pass
    instance.instrument().engine().ComputeLoopTiming();
    PanelEditor editor(instance);
    editor.Press(kPanel, 3, 70);  // the hundreds
    editor.Move(kPanel, 3, 60);
    editor.Release(kPanel, 3, 60);
    ASSERT_EQ(record.tempo, 220.0f);

    Play({{0, 0x90, 36, 127}});
    std::vector<float> heard;
    for (int b = 0; b < 48109 * 4 / kBlock; ++b) Render(&heard);
    const std::vector<size_t> onsets = Onsets(heard, 1000);
    ASSERT_GE(onsets.size(), 3u);
    EXPECT_EQ(instance.instrument().engine().CurrentTiming().loopLength, 48109);  // 44100 × 240 / 220
    for (size_t i = 1; i < onsets.size(); ++i) EXPECT_EQ(onsets[i] - onsets[i - 1], 48109u) << i;
}

// A reset with 8 parts fills all 32 steps; when the part count rises to 16 the
// second half comes into use and must play on its steps like the first.
TEST_F(PanelAudioTest, AResetWithFewPartsPlaysOnTheGridWhenThePartsGrow) {
    WriteLoop(folder.File("bar.wav"), 88200);  // one bar at 120: part lengths fit the steps
    instance.LoadLoop(folder.File("bar.wav"));
    record.partCount = 8;
    instance.instrument().engine().ComputeLoopTiming();
    PanelEditor editor(instance);
    editor.Click(PanelId::kDownButtons, 20, 25);  // reset
    editor.Press(kPanel, 12 * 13 + 2, 30);        // 16 parts
    editor.Release(kPanel, 12 * 13 + 2, 30);
    ASSERT_EQ(record.partCount, 16);

    Play({{0, 0x90, 36, 127}});
    std::vector<float> heard;
    for (int b = 0; b < 88200 / kBlock; ++b) Render(&heard);
    // Parts 1 to 16 on the even steps, each a step long: a note every two steps.
    const std::vector<size_t> onsets = Onsets(heard, 1000);
    const LoopTiming timing = instance.instrument().engine().CurrentTiming();
    for (size_t j = 0; j < onsets.size(); ++j) {
        EXPECT_EQ(onsets[j] - onsets[0], static_cast<size_t>(timing.stepGrid[2 * j])) << "the note of step " << 2 * j;
    }
    EXPECT_EQ(onsets.size(), 16u);
}

// The groove moves each grid entry by a share of the loop length, so no tempo
// turns a groove's steps to nothing: each step keeps its share of the loop.
TEST_F(PanelAudioTest, ATempoDragUnderAStrongGrooveKeepsEveryStepLong) {
    record.partCount = 16;
    record.grooveAmount = 1.0f;
    for (int i = 0; i < 64; ++i) record.grooveOffsets[i] = static_cast<int8_t>(i % 2 == 0 ? 119 : 0);
    PanelEditor editor(instance);
    for (const auto& [x, moves] : {std::pair{3, 4}, std::pair{20, 30}, std::pair{3, -4}, std::pair{28, -30}}) {
        editor.Press(kPanel, x, 70);
        for (int m = 1; m <= std::abs(moves); ++m) {
            editor.Move(kPanel, x, 70 + (moves > 0 ? -4 : 4) * m);
            const LoopTiming timing = instance.instrument().engine().CurrentTiming();
            for (int i = 0; i < 64; ++i) {
                ASSERT_GT(timing.stepGrid[i + 1] - timing.stepGrid[i], 0) << "at " << record.tempo << ", step " << i;
            }
        }
        editor.Release(kPanel, x, 70 - 4 * moves);
    }
    EXPECT_EQ(record.tempo, 60.0f);
}

}  // namespace
}  // namespace zendrik::testing
