// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/plugin_files.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/effect_program.h"
#include "engine/groove_derive.h"
#include "engine/loop_timing.h"
#include "engine/program_name.h"

namespace zslice {

namespace {

// Records and marks files are little-endian, as the plug-in's memory is.
static_assert(std::endian::native == std::endian::little);

constexpr int32_t kEnvelopeFrames = 40;  // attack, release and fade of a new instance
const char kFallbackName[] = "sliced loop";

// T is taken by reference, so an array keeps its full type and sizeof covers every element, not a
// pointer. The bytes are copied as they lie in memory, so T must be trivially copyable.
template <class T>
std::vector<uint8_t> BytesOf(const T& value) {
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Clearing the whole field first leaves zeros after the text, and the copy stops at size - 1
// bytes, so longer text is cut and the last byte stays a terminator. The size must be at least 1,
// or size - 1 wraps around.
void CopyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

std::string ProgramName(const LoopFile& loop) {
    const std::string name = zendrik::CleanProgramName(std::filesystem::path(loop.path).stem().string());
    return name.empty() ? kFallbackName : name;
}

}  // namespace

std::vector<uint8_t> MarksFileBytes(const std::vector<int32_t>& markers) {
    int32_t values[zendrik::kMarkerCount];
    // Indices past the end are held at the last marker: with 8 parts there are 9 markers, and
    // entries 9 and up repeat markers[8]. The list must not be empty, since size() - 1 would wrap
    // around.
    for (size_t i = 0; i < std::size(values); ++i) values[i] = markers[std::min(i, markers.size() - 1)];
    return BytesOf(values);
}

std::vector<uint8_t> PresetBytes(const LoopFile& loop, const std::vector<int32_t>& markers, const LoopTiming& timing) {
    zendrik::EffectProgram record;
    CopyText(record.wavePath, sizeof record.wavePath, loop.absolutePath);
    CopyText(record.name, sizeof record.name, ProgramName(loop));
    const auto parts = static_cast<int32_t>(markers.size() - 1);
    for (int i = 0; i < zendrik::kMarkerCount; ++i)
        record.markers[i] = markers[std::min<size_t>(i, markers.size() - 1)];
    record.waveLength = loop.frames;
    record.partCount = parts;
    record.bars = timing.bars;
    record.tempo = timing.tempo;
    record.attack = record.release = record.fade = kEnvelopeFrames;
    record.grooveIndex = 0;
    record.grooveAmount = 1.0f;
    // The offsets are derived from record.markers, so the loop above has to fill them first.
    zendrik::DeriveGrooveOffsets(record.markers, parts, record.grooveOffsets);
    return BytesOf(record);
}

// Reads the record back from the finished bytes, so the timing is computed from what the preset
// really holds. The bytes must span a whole record.
int32_t LargestGridMiss(const std::vector<uint8_t>& preset, int32_t rate) {
    zendrik::EffectProgram record;
    std::memcpy(static_cast<void*>(&record), preset.data(), sizeof record);
    const zendrik::LoopTiming timing = zendrik::ComputeTiming(record, static_cast<float>(rate));
    int32_t miss = 0;
    for (int p = 0; p < record.partCount; ++p) {
        const int32_t wanted = record.markers[p] - record.markers[0];
        // Part p is compared with grid entry 2 * p, both counted from the loop's start. If marker
        // 3 lies 33000 frames after marker 0 and stepGrid[6] is 33075, the miss is 75; early and
        // late count alike.
        miss = std::max(miss, std::abs(timing.stepGrid[2 * p] - wanted));
    }
    return miss;
}

}  // namespace zslice
