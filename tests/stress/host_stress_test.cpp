// SPDX-License-Identifier: GPL-3.0-or-later
// One thread plays blocks with notes while another does what a host's
// user-interface thread and a user do at once: load programs through
// effSetChunk, drop loops on the editor, choose grooves, save and load
// presets, and open and close the editor (a headless window with the real
// panels). Run under ThreadSanitizer, this proves that none of them races
// with the audio thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor_form.h"
#include "editor/kit/headless_window.h"
#include "engine/effect_program.h"
#include "engine/text_field.h"
#include "host/my_plug.h"
#include "persist/groove_library.h"
#include "persist/preset_files.h"
#include "platform/settings.h"
#include "tests/host/wav_fixture.h"
#include "tests/stress/stress_host.h"

namespace zendrik {
namespace {

namespace fs = std::filesystem;

constexpr auto Host = testing::TempoHost;

// A preset folder with the shipped grooves and a setting naming it, apart from
// the user's own; no display, so nothing waits for a dialog.
struct Sandbox {
    zhost::testing::TempFolder folder;
    std::string presets = folder.File("presets");
    std::vector<std::string> loops;

    Sandbox() {
        setenv("HOME", folder.File("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
        setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("ZENDRIK_DIALOG_PROGRAM");
        fs::create_directories(presets + "/waveloops");
        fs::create_directories(presets + "/userGrooves");
        fs::copy(fs::path(ZENDRIK_SOURCE_DIR) / "resources/presetGrooves", presets + "/presetGrooves");
        platform::WritePresetPath(presets);
        const int frames[] = {44100, 12000, 99000};
        for (int i = 0; i < 3; ++i) {
            loops.push_back(folder.File("loop" + std::to_string(i) + ".wav"));
            zhost::testing::WriteWave16(loops.back(), 1 + i % 2, frames[i], 44100, [i](int c, int f) {
                return static_cast<int16_t>((f * (i + 5) - c * 999) % 30000);
            });
        }
    }
};

std::unique_ptr<EditorForm> OpenEditor(MyPlug& plug) {
    return std::make_unique<EditorForm>(plug.instrument(),
                                        [](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
                                            return std::make_unique<HeadlessWindow>(buffer);
                                        });
}

// A program as a host stored it: a record of its own, never the live one's bytes.
std::unique_ptr<EffectProgram> ProgramNaming(const std::string& loop, int round) {
    auto record = std::make_unique<EffectProgram>();
    CopyText(record->wavePath, loop);
    record->waveLength = 44100;
    for (int i = 0; i < kMarkerCount; ++i) record->markers[i] = i * 44100 / 16;
    record->partCount = 4 + round % 13;
    record->bars = 1 + round % 4;
    record->tempo = 80.0f + static_cast<float>(round % 90);
    record->tempoLock = round % 4 == 0;
    record->grooveIndex = round % 11;
    return record;
}

void ActLikeHostAndUser(MyPlug& plug, const Sandbox& sandbox, std::atomic<bool>& stop, std::atomic<int>& rounds) {
    std::unique_ptr<EditorForm> editor = OpenEditor(plug);
    vst2::AEffect* effect = plug.getAeffect();
    for (int round = 0; !stop; ++round) {
        const std::string& loop = sandbox.loops[round % sandbox.loops.size()];
        plug.instrument().fixedWaveMode() = round % 5 == 4;
        const std::unique_ptr<EffectProgram> program = ProgramNaming(round % 7 == 6 ? "not loaded" : loop, round);
        effect->dispatcher(effect, vst2::effSetChunk, 0, kRecordSize, program.get(), 0.0f);
        if (editor) editor->RefreshFromEngine();

        if (editor) editor->FilesDropped({sandbox.loops[(round + 1) % sandbox.loops.size()]});
        ApplyGroove(plug.instrument().engine(), plug.instrument().displayTexts(), static_cast<int8_t>(round % 10));

        const std::string preset = "stress" + std::to_string(round % 3);
        SavePresetFile(plug.record(), preset);
        LoadPresetFile(plug.instrument(), preset, round % 2 == 0);

        if (round % 4 == 3) {
            editor.reset();  // closed, as effEditClose does, and opened again
            editor = OpenEditor(plug);
        }
        if (editor) {
            editor->RepaintAll();
            editor->RefreshFromEngine();
        }
        ++rounds;
    }
}

void PlayBlock(MyPlug& plug, int block, std::vector<float>& left, std::vector<float>& right) {
    vst2::VstMidiEvent notes[8];
    vst2::VstEvent* pointers[8];
    for (int i = 0; i < 8; ++i) {
        const int key = (block / 4 + i * 5) % 32;
        const bool off = (block + i) % 3 == 0;
        notes[i] = {vst2::kVstMidiType,
                    sizeof(vst2::VstMidiEvent),
                    (i * 29) % 256,
                    0,
                    0,
                    0,
                    {static_cast<char>(off ? 0x80 : 0x90), static_cast<char>(36 + key), 90, 0},
                    0,
                    0,
                    0,
                    0};
        pointers[i] = reinterpret_cast<vst2::VstEvent*>(&notes[i]);
    }
    alignas(vst2::VstEvents) unsigned char storage[sizeof(vst2::VstEvents) + 8 * sizeof(void*)] = {};
    auto* list = reinterpret_cast<vst2::VstEvents*>(storage);
    list->numEvents = 8;
    std::memcpy(storage + offsetof(vst2::VstEvents, events), pointers, sizeof pointers);
    plug.processEvents(list);
    float* outputs[2] = {left.data(), right.data()};
    plug.processReplacing(nullptr, outputs, static_cast<int32_t>(left.size()));
}

TEST(HostStress, PlayingWhileProgramsLoopsGroovesPresetsAndTheEditorChange) {
    const Sandbox sandbox;
    MyPlug plug(Host);
    plug.setSampleRate(44100.0f);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread user(ActLikeHostAndUser, std::ref(plug), std::cref(sandbox), std::ref(stop), std::ref(rounds));

    std::vector<float> left(256), right(256);
    bool finite = true;
    for (int block = 0; block < 2000 || rounds < 40; ++block) {
        PlayBlock(plug, block, left, right);
        for (size_t i = 0; i < left.size(); ++i) finite = finite && std::isfinite(left[i]) && std::isfinite(right[i]);
    }
    stop = true;
    user.join();
    EXPECT_TRUE(finite);
    EXPECT_GE(rounds.load(), 40);
}

// A host saving its project copies the chunk while notes play; the copy must
// be the program, whole, whatever the audio thread writes meanwhile.
TEST(HostStress, TheHostCopiesTheChunkWhileNotesPlay) {
    MyPlug plug(Host);
    plug.setSampleRate(44100.0f);
    vst2::AEffect* effect = plug.getAeffect();
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        for (int block = 0; !stop; ++block, ++blocks) PlayBlock(plug, block, left, right);
    });
    std::vector<uint8_t> copy(kRecordSize);
    bool statusSaved = false;
    for (int save = 0; save < 2000 || blocks < 400; ++save) {
        void* chunk = nullptr;
        ASSERT_EQ(effect->dispatcher(effect, vst2::effGetChunk, 0, 0, &chunk, 0.0f), kRecordSize);
        std::memcpy(copy.data(), chunk, kRecordSize);
        const auto& saved = *reinterpret_cast<const EffectProgram*>(copy.data());
        statusSaved = statusSaved || saved.keysDown != 0 || saved.refreshRequests != 0;
    }
    stop = true;
    audio.join();
    EXPECT_FALSE(statusSaved);
}

}  // namespace
}  // namespace zendrik
