// SPDX-License-Identifier: GPL-3.0-or-later
// Any record bytes, then MIDI, then blocks of audio: the output stays finite
// and nothing reads outside the samples (the sanitizers watch the reads).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/text_field.h"
#include "tests/fuzz/fuzz_plugin.h"

// Input: edits of the default record, then MIDI and block sizes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    zendrik::MyPlug plug(zendrik::fuzz::Host);
    std::vector<uint8_t> record(zendrik::kRecordSize);
    std::memcpy(record.data(), &plug.record(), record.size());
    // The loop is always ours: the fuzzer is no file browser.
    zendrik::CopyText(reinterpret_cast<char*>(record.data()), zendrik::kWavePathSize, zendrik::fuzz::TheSandbox().loop);
    const size_t at = zendrik::fuzz::EditRecord(record, data, size);
    plug.setChunk(record.data(), zendrik::kRecordSize, false);
    zendrik::fuzz::RenderBlocks(plug, data + at, size - at);
    return 0;
}
