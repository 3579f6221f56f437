// Any record bytes, then MIDI, then blocks of audio: the output stays finite
// and nothing reads outside the samples (the sanitizers watch the reads).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text_field.h"
#include "host/my_plug.h"
#include "tests/host/wav_fixture.h"

namespace {

intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    static vst2::VstTimeInfo info{};
    info.tempo = 97.0;
    if (opcode == vst2::audioMasterVersion) return 2400;
    return opcode == vst2::audioMasterGetTime ? reinterpret_cast<intptr_t>(&info) : 0;
}

void RenderBlocks(zendrik::MyPlug& plug, const uint8_t* data, size_t size) {
    std::vector<float> left(1024), right(1024);
    float* outputs[2] = {left.data(), right.data()};
    for (size_t at = 0; at + 4 <= size; at += 4) {
        vst2::VstMidiEvent event{vst2::kVstMidiType, sizeof event, data[at + 3] * 4 - 8, 0, 0, 0,
                                 {static_cast<char>(data[at]), static_cast<char>(data[at + 1]),
                                  static_cast<char>(data[at + 2]), 0}, 0, 0, 0, 0};
        vst2::VstEvents list{1, 0, {reinterpret_cast<vst2::VstEvent*>(&event), nullptr}};
        plug.processEvents(&list);
        const auto frames = static_cast<int32_t>(data[at + 3] * 4);
        plug.processReplacing(nullptr, outputs, frames);
        for (int32_t i = 0; i < frames; ++i) {
            if (!std::isfinite(left[i]) || !std::isfinite(right[i])) __builtin_trap();
        }
    }
}

// A small stereo loop, so that the fuzzed markers and pitches read real samples.
const std::string& LoopFile() {
    static const std::string path = [] {
        const std::string file = "/tmp/zendrik-fuzz-loop-" + std::to_string(getpid()) + ".wav";
        zhost::testing::WriteWave16(file, 2, 2000, 44100,
                                    [](int c, int i) { return static_cast<int16_t>(i * 31 - c * 7000); });
        return file;
    }();
    return path;
}

}  // namespace

// Input: a count of edits, each a 16-bit offset and a 32-bit word written over
// the default record, then MIDI and block sizes. Edits reach every field from
// small inputs, where whole records would leave the fuzzer blind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    zendrik::MyPlug plug(Host);
    std::vector<uint8_t> record(zendrik::kRecordSize);
    std::memcpy(record.data(), &plug.record(), record.size());
    // The loop is always ours: the fuzzer is no file browser.
    zendrik::CopyText(reinterpret_cast<char*>(record.data()), zendrik::kWavePathSize, LoopFile());
    size_t at = 1;
    for (int edit = 0; edit < data[0] && at + 6 <= size; ++edit, at += 6) {
        const size_t offset = ((data[at] | data[at + 1] << 8) % zendrik::kRecordSize) & ~size_t{3};
        if (offset >= zendrik::kWavePathSize - 3) std::memcpy(record.data() + offset, data + at + 2, 4);
    }
    plug.setChunk(record.data(), zendrik::kRecordSize, false);
    RenderBlocks(plug, data + at, size - at);
    return 0;
}
