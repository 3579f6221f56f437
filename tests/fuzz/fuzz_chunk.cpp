// SPDX-License-Identifier: GPL-3.0-or-later
// Any program chunk through the host's effSetChunk, at any size the host may
// claim, then blocks with notes. Only a record of exactly 15056 bytes loads;
// whatever it holds, the plug-in plays it within its samples and finitely.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text_field.h"
#include "tests/fuzz/fuzz_plugin.h"

namespace {

using namespace zendrik;

enum ModeBits : uint8_t {
    kWaveChoice = 3,       // which loop the record names, below
    kClaimedSize = 4,      // the next 8 bytes are the size the host claims
    kWholeRecord = 8,      // the record is all the input's bytes (below), else edits of the default one
    kFixedWaveFirst = 16,  // fixed-wave mode is on before the load
};

// The record's loop: the fuzzer's own, none, one moved into waveloops, one gone.
// Paths come from this list, not from the input: the fuzzer is no file browser.
void NameLoop(std::vector<uint8_t>& record, uint8_t choice) {
    const fuzz::Sandbox& sandbox = fuzz::TheSandbox();
    const std::string paths[] = {sandbox.loop, "not loaded", "c:\\moved\\beat.WAV", sandbox.root + "/gone.wav"};
    CopyText(reinterpret_cast<char*>(record.data()), kWavePathSize, paths[choice & kWaveChoice]);
}

// A 16-bit length L (1 to 15056), then L bytes repeated to fill the record:
// stored records verbatim from long inputs, every byte arbitrary from short
// ones. Answers the bytes taken, 0 when the input holds no such record.
size_t FillRecord(std::vector<uint8_t>& record, const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t length = data[0] | data[1] << 8;
    if (length == 0 || length > record.size() || size < 2 + length) return 0;
    for (size_t i = 0; i < record.size(); ++i) record[i] = data[2 + i % length];
    return 2 + length;
}

int64_t ReadClaim(const uint8_t* data) {
    uint64_t claim = 0;
    for (int i = 7; i >= 0; --i) claim = claim << 8 | data[i];
    return static_cast<int64_t>(claim);
}

// Claims up to 64 KiB get a buffer of exactly that many bytes, so that a read
// past the claim is caught; larger ones point at the record itself.
intptr_t Load(MyPlug& plug, const std::vector<uint8_t>& record, int64_t claim) {
    std::vector<uint8_t> buffer;
    void* data = const_cast<uint8_t*>(record.data());
    if (claim >= 0 && claim <= 65536 && claim != kRecordSize) {
        buffer.assign(record.begin(), record.begin() + std::min<int64_t>(claim, kRecordSize));
        buffer.resize(static_cast<size_t>(claim));
        data = buffer.empty() ? nullptr : buffer.data();
    }
    vst2::AEffect* effect = plug.getAeffect();
    return effect->dispatcher(effect, vst2::effSetChunk, 0, static_cast<intptr_t>(claim), data, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    size_t at = 1;
    int64_t claim = kRecordSize;
    if (mode & kClaimedSize) {
        if (size < at + 8) return 0;
        claim = ReadClaim(data + at);
        at += 8;
    }
    MyPlug plug(fuzz::Host);
    plug.instrument().fixedWaveMode() = (mode & kFixedWaveFirst) != 0;
    std::vector<uint8_t> record(kRecordSize);
    std::memcpy(record.data(), &plug.record(), record.size());
    if (mode & kWholeRecord) {
        const size_t taken = FillRecord(record, data + at, size - at);
        if (taken == 0) return 0;
        at += taken;
    } else {
        at += fuzz::EditRecord(record, data + at, size - at);
    }
    NameLoop(record, mode);
    const intptr_t answer = Load(plug, record, claim);
    fuzz::Require(answer == (claim == kRecordSize ? 1 : 0));
    fuzz::RequireSaneRecord(plug.record());
    fuzz::RenderBlocks(plug, data + at, size - at);
    return 0;
}
