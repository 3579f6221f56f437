// SPDX-License-Identifier: GPL-3.0-or-later
// What the plug-in fuzz targets share: a host that answers what the plug-in
// asks, a sandbox for the preset folder and its setting (so that no input
// reaches the user's own files or a dialog), a loop of the fuzzer's own, and
// blocks of audio with the notes the input asks for.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/my_plug.h"
#include "platform/settings.h"
#include "tests/host/wav_fixture.h"

namespace zendrik::fuzz {

inline intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    static vst2::VstTimeInfo info{};
    info.tempo = 97.0;
    if (opcode == vst2::audioMasterVersion) return 2400;
    return opcode == vst2::audioMasterGetTime ? reinterpret_cast<intptr_t>(&info) : 0;
}

inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// One per process: its own home, setting and preset folder with the three
// sub-folders; a small stereo loop beside it and, by the same name, in waveloops.
struct Sandbox {
    Sandbox() {
        namespace fs = std::filesystem;
        root = (fs::temp_directory_path() / ("zendrik-fuzz-" + std::to_string(getpid()))).string();
        presets = root + "/presets";
        for (const char* sub : {"/waveloops", "/presetGrooves", "/userGrooves"}) fs::create_directories(presets + sub);
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        // No dialog program and no display: messages go to standard error, dialogs answer "cancelled".
        unsetenv("ZENDRIK_DIALOG_PROGRAM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        Require(platform::WritePresetPath(presets));
        loop = root + "/beat.wav";
        const auto sample = [](int c, int i) { return static_cast<int16_t>(i * 31 - c * 7000); };
        zhost::testing::WriteWave16(loop, 2, 2000, 44100, sample);
        zhost::testing::WriteWave16(presets + "/waveloops/beat.wav", 2, 2000, 44100, sample);
    }
    ~Sandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root;
    std::string presets;
    std::string loop;
};

inline const Sandbox& TheSandbox() {
    static const Sandbox sandbox;
    return sandbox;
}

// Edits: a count, then per edit a 16-bit offset and a 32-bit word written over
// the record beyond its wave path. Edits reach every field from small inputs,
// where whole records would leave the fuzzer blind. Answers the bytes taken.
inline size_t EditRecord(std::vector<uint8_t>& record, const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t at = 1;
    for (int edit = 0; edit < data[0] && at + 6 <= size; ++edit, at += 6) {
        const size_t offset = ((data[at] | data[at + 1] << 8) % kRecordSize) & ~size_t{3};
        if (offset >= kWavePathSize - 3) std::memcpy(record.data() + offset, data + at + 2, 4);
    }
    return at;
}

// Four bytes a block: MIDI status, two data bytes, and the block's size in
// frames / 4. The output must stay finite; the sanitizers watch every read.
inline void RenderBlocks(MyPlug& plug, const uint8_t* data, size_t size) {
    std::vector<float> left(1024), right(1024);
    float* outputs[2] = {left.data(), right.data()};
    for (size_t at = 0; at + 4 <= size; at += 4) {
        vst2::VstMidiEvent event{
            vst2::kVstMidiType,
            sizeof event,
            data[at + 3] * 4 - 8,
            0,
            0,
            0,
            {static_cast<char>(data[at]), static_cast<char>(data[at + 1]), static_cast<char>(data[at + 2]), 0},
            0,
            0,
            0,
            0};
        vst2::VstEvents list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&event), nullptr}};
        plug.processEvents(&list);
        const auto frames = static_cast<int32_t>(data[at + 3] * 4);
        plug.processReplacing(nullptr, outputs, frames);
        for (int32_t i = 0; i < frames; ++i) Require(std::isfinite(left[i]) && std::isfinite(right[i]));
    }
}

// What any loaded record must hold, whatever it was made of.
inline void RequireSaneRecord(const EffectProgram& r) {
    Require(r.partCount >= kMinParts && r.partCount <= kMaxParts);
    Require(r.bars >= 1 && r.bars <= 9);
    Require(std::isfinite(r.tempo) && r.tempo > 0.0f);
    Require(r.waveLength >= kDefaultWaveLength);
    for (int i = 0; i < kMarkerCount; ++i) Require(r.markers[i] >= 0 && r.markers[i] <= r.waveLength);
    Require(std::memchr(r.wavePath, 0, sizeof r.wavePath) != nullptr);
    Require(std::memchr(r.name, 0, sizeof r.name) != nullptr);
    Require(r.sampleData == 0);
}

}  // namespace zendrik::fuzz
