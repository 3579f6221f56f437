// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the marks file beside the loop, read as a dropped loop reads
// it, with the groove derived again from the markers, then blocks with notes.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/text_field.h"
#include "persist/groove_library.h"
#include "persist/loop_loading.h"
#include "persist/marks_file.h"
#include "tests/fuzz/fuzz_plugin.h"

// Input: the part count, the marks file's length, its bytes, then the blocks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const zendrik::fuzz::Sandbox& sandbox = zendrik::fuzz::TheSandbox();
    const size_t length = std::min<size_t>(data[1], size - 2);
    std::ofstream(sandbox.loop + ".zdk", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(length));

    zendrik::MyPlug plug(zendrik::fuzz::Host);
    zendrik::EffectProgram& record = plug.record();
    zendrik::CopyText(record.wavePath, sandbox.loop);
    record.partCount = zendrik::kMinParts + data[0] % (zendrik::kMaxParts - zendrik::kMinParts + 1);
    zendrik::LoadLoop(plug.instrument().engine(), plug.instrument().displayTexts(), zendrik::LoopMarkers::kFromRecord);
    zendrik::fuzz::Require(record.waveLength == 2000);
    const bool fromFile = zendrik::LoadMarksFile(plug.instrument().engine(), plug.instrument().displayTexts());
    zendrik::fuzz::Require(fromFile == (plug.instrument().displayTexts().marksName == "from File"));
    zendrik::ApplyGroove(plug.instrument().engine(), plug.instrument().displayTexts(), 0);
    zendrik::fuzz::RequireSaneRecord(record);
    zendrik::fuzz::RenderBlocks(plug, data + 2 + length, size - 2 - length);
    return 0;
}
