// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a groove file: a preset groove, taken as it is, or a groove the
// user loads, bounded to a grid entry either way; then blocks with notes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/text_field.h"
#include "persist/groove_library.h"
#include "persist/loop_loading.h"
#include "tests/fuzz/fuzz_plugin.h"

namespace {

// The preset grooves by index, as the shipped files are named: <name>b<beats>.gro.
constexpr const char* kPresetGrooves[] = {"shuffle", "swing1", "swing2", "rushing", "laidback",
                                          "human1",  "human2", "human3", "human4"};
constexpr int8_t kGrooveFromFile = 10;

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The user's file comes through the open dialog; a script stands in for it.
const std::string& UserGroove() {
    static const std::string path = [] {
        const zendrik::fuzz::Sandbox& sandbox = zendrik::fuzz::TheSandbox();
        const std::string groove = sandbox.presets + "/userGrooves/mine.gro";
        const std::string answerer = sandbox.root + "/answer-dialog";
        std::ofstream(answerer) << "#!/bin/sh\necho '" << groove << "'\n";
        std::filesystem::permissions(answerer, std::filesystem::perms::owner_all);
        setenv("ZENDRIK_DIALOG_PROGRAM", answerer.c_str(), 1);
        return groove;
    }();
    return path;
}

}  // namespace

// Input: the part count, the groove (0 to 8 a preset one, above that the
// user's), the file's length, its bytes, then the blocks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const zendrik::fuzz::Sandbox& sandbox = zendrik::fuzz::TheSandbox();
    const size_t length = std::min<size_t>(data[2], size - 3);
    const int choice = data[1] % 10;
    if (choice < 9) {
        // Every beat count the part counts map to: the part count chooses among them.
        for (int beats = 9; beats <= 16; ++beats) {
            WriteFile(
                sandbox.presets + "/presetGrooves/" + kPresetGrooves[choice] + "b" + std::to_string(beats) + ".gro",
                data + 3, length);
        }
    } else {
        WriteFile(UserGroove(), data + 3, length);
    }

    zendrik::MyPlug plug(zendrik::fuzz::Host);
    zendrik::EffectProgram& record = plug.record();
    zendrik::CopyText(record.wavePath, sandbox.loop);
    record.partCount = zendrik::kMinParts + data[0] % (zendrik::kMaxParts - zendrik::kMinParts + 1);
    record.grooveAmount = 1.0f;
    zendrik::LoadLoop(plug.instrument().engine(), plug.instrument().displayTexts(), zendrik::LoopMarkers::kFromRecord);
    if (choice < 9) {
        zendrik::ApplyGroove(plug.instrument().engine(), plug.instrument().displayTexts(),
                             static_cast<int8_t>(choice + 1));
        zendrik::fuzz::Require(plug.instrument().displayTexts().grooveName == "from Preset");  // a short file leaves 0s
    } else if (zendrik::LoadGrooveFile(plug.instrument().engine(), plug.instrument().displayTexts())) {
        zendrik::fuzz::Require(length >= 64);
        zendrik::ApplyGroove(plug.instrument().engine(), plug.instrument().displayTexts(), kGrooveFromFile);
    }
    zendrik::fuzz::RequireSaneRecord(record);
    zendrik::fuzz::RenderBlocks(plug, data + 3 + length, size - 3 - length);
    return 0;
}
