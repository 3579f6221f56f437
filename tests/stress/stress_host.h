// SPDX-License-Identifier: GPL-3.0-or-later
// What the stress tests' hosts share: a time request answered with a tempo
// that another thread may change while the audio thread asks for it, and the
// audio thread's block with notes of every key.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "host/my_plug.h"
#include "host/vst2_abi.h"

namespace zendrik::testing {

inline std::atomic<double> hostTempo{120.0};

inline intptr_t TempoHost(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    thread_local vst2::VstTimeInfo info{};
    if (opcode == vst2::audioMasterVersion) return 2400;
    if (opcode != vst2::audioMasterGetTime) return 0;
    info.tempo = hostTempo.load();
    info.flags = vst2::kVstTempoValid;
    return reinterpret_cast<intptr_t>(&info);
}

// One block of 256 frames. With `send`, each of the 32 keys gets a note at
// frame key × spacing (mod 256), a note-off where `off(key)` holds, else a
// note-on. True when every output sample is finite.
inline bool PlayEveryKey(MyPlug& plug, bool send, int spacing, const std::function<bool(int)>& off, float* left,
                         float* right) {
    vst2::VstMidiEvent notes[32];
    vst2::VstEvent* pointers[32];
    for (int key = 0; key < 32; ++key) {
        const auto status = static_cast<char>(off(key) ? 0x80 : 0x90);
        notes[key] = {vst2::kVstMidiType,
                      sizeof(vst2::VstMidiEvent),
                      (key * spacing) % 256,
                      0,
                      0,
                      0,
                      {status, static_cast<char>(36 + key), 100, 0},
                      0,
                      0,
                      0,
                      0};
        pointers[key] = reinterpret_cast<vst2::VstEvent*>(&notes[key]);
    }
    std::vector<uint8_t> storage(sizeof(vst2::VstEvents) + 32 * sizeof(void*));
    auto* list = reinterpret_cast<vst2::VstEvents*>(storage.data());
    list->numEvents = send ? 32 : 0;
    std::memcpy(reinterpret_cast<char*>(list) + offsetof(vst2::VstEvents, events), pointers, sizeof pointers);
    plug.processEvents(list);
    float* outputs[2] = {left, right};
    plug.processReplacing(nullptr, outputs, 256);
    bool finite = true;
    for (int i = 0; i < 256; ++i) finite = finite && std::isfinite(left[i]) && std::isfinite(right[i]);
    return finite;
}

}  // namespace zendrik::testing
