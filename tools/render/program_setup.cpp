// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/program_setup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "persist/waveloops.h"
#include "tools/hostlib/record_layout.h"
#include "tools/render/input_error.h"

namespace zrender {

namespace record = zhost::record;

namespace {

// Builds the program record a plug-in is to play, hands it over and reports which loop was taken.
// SetUpProgram starts from the plug-in's own chunk, whose size a preset file must match exactly,
// and edits the bytes in place: first the loop's path, then the timing. A chunk of any size but
// the record's is passed on unedited, because the field offsets fit only that layout. Bad input
// and refusals end in InputError.
std::vector<uint8_t> ReadPreset(const std::string& path, size_t expectedSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("cannot open preset " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != expectedSize) {
        throw InputError("preset " + path + " holds " + std::to_string(bytes.size()) +
                         " bytes; this plug-in's program chunk holds " + std::to_string(expectedSize));
    }
    return bytes;
}

// The text stops at the first zero byte, or at the field's end when there is none, so an
// unterminated path does not run on into the fields behind it.
std::string WavePath(const std::vector<uint8_t>& record) {
    const auto field = record.begin() + record::kWavePathAt;
    return std::string(field, std::find(field, field + record::kWavePathSize, uint8_t{0}));
}

// The plug-in's own test for a wave file: a POSIX absolute path, or a drive path.
bool NamesWaveFile(const std::string& path) {
    return (!path.empty() && path[0] == '/') || (path.size() > 1 && path[1] == ':');
}

// The path is made absolute because a relative one would fail NamesWaveFile. Opening the file
// first reports a missing loop before the plug-in is handed anything.
std::string AbsoluteLoopPath(const std::string& loop) {
    std::ifstream probe(loop, std::ios::binary);
    if (!probe) throw InputError("cannot open loop " + loop);
    const std::string path = std::filesystem::absolute(loop).lexically_normal().string();
    // A path exactly as long as the field is refused too, since the last byte must stay zero to
    // end the text.
    if (path.size() >= record::kWavePathSize) {
        throw InputError("the loop's path is longer than the record's " + std::to_string(record::kWavePathSize - 1) +
                         " characters: " + path);
    }
    return path;
}

// Clearing the whole field removes the tail of a longer old path and supplies the terminator. The
// length is not checked here: both callers have already refused paths that do not fit.
void WriteWavePath(std::vector<uint8_t>& record, const std::string& path) {
    std::fill_n(record.begin() + record::kWavePathAt, record::kWavePathSize, uint8_t{0});
    std::copy(path.begin(), path.end(), record.begin() + record::kWavePathAt);
}

// A loop that is not at its stored path is looked for where the plug-in looks,
// by name in the preset folder's waveloops; a preset that names no loop, or one
// found nowhere, would play silence.
void FindPresetLoop(std::vector<uint8_t>& record, const std::string& presetPath) {
    const std::string wave = WavePath(record);
    if (!NamesWaveFile(wave)) {
        throw InputError("preset " + presetPath + " names no loop; give one with --loop");
    }
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // there.
    std::error_code error;
    if (std::filesystem::is_regular_file(wave, error)) return;
    const std::optional<std::string> moved = zendrik::WaveloopsPath(wave);
    if (!moved) {
        throw InputError("the loop of preset " + presetPath + " is not at " + wave +
                         ", and there is no preset folder to look in; give one with --loop");
    }
    if (!std::filesystem::is_regular_file(*moved, error)) {
        throw InputError("the loop of preset " + presetPath + " is neither at " + wave + " nor at " + *moved +
                         "; give one with --loop");
    }
    if (moved->size() >= record::kWavePathSize) {
        throw InputError("the path of the loop " + *moved + " is longer than the record's " +
                         std::to_string(record::kWavePathSize - 1) + " characters; give it with --loop");
    }
    WriteWavePath(record, *moved);
}

// A new part count keeps the program's markers only when they already end at the
// wave's end; otherwise the parts would cover only the start of the loop.
void SetPartCount(std::vector<uint8_t>& record, int32_t parts) {
    const auto length = record::ReadAt<int32_t>(record, record::kWaveLengthAt);
    record::WriteAt<int32_t>(record, record::kPartCountAt, parts);
    // Marker number parts is the end of the last part, so this asks whether the existing markers
    // already span the wave with the new count.
    if (record::ReadAt<int32_t>(record, record::MarkerAt(parts)) == length) return;
    for (int32_t i = 0; i <= parts; ++i) {
        // Spreads the markers evenly: a length of 1000 in 3 parts gives 0, 333, 666 and 1000. The
        // product is taken in 64 bits, as a long wave times the index can exceed 32.
        record::WriteAt<int32_t>(record, record::MarkerAt(i), static_cast<int32_t>(int64_t{length} * i / parts));
    }
}

bool ChangesTiming(const ProgramChanges& c) { return c.bars || c.parts || c.loopTempo || c.lock; }

// Values that were not given leave their fields as they are. The lock can only be switched on
// here: false keeps whatever the record holds. The record must already have the expected size.
void WriteTiming(std::vector<uint8_t>& record, const ProgramChanges& c) {
    if (c.bars) record::WriteAt<int32_t>(record, record::kBarsAt, *c.bars);
    if (c.loopTempo) record::WriteAt<float>(record, record::kTempoAt, static_cast<float>(*c.loopTempo));
    if (c.lock) record::WriteAt<int32_t>(record, record::kTempoLockAt, 1);
    if (c.parts) SetPartCount(record, *c.parts);
}

LoadedProgram Unchanged(const std::vector<uint8_t>& record) {
    if (record.size() != record::kRecordBytes) return {false, ""};
    const std::string wave = WavePath(record);
    return {true, NamesWaveFile(wave) ? wave : ""};
}

}  // namespace

LoadedProgram SetUpProgram(const zhost::Instance& instance, const ProgramChanges& changes) {
    std::vector<uint8_t> record = instance.GetChunk();
    // Comes before the check for an empty chunk, so that a plug-in without chunks can still be
    // used when no change is asked for.
    if (changes.presetPath.empty() && changes.loopPath.empty() && !ChangesTiming(changes)) {
        return Unchanged(record);
    }
    if (record.empty()) {
        throw InputError("the plug-in hands out no program chunk, so it takes no preset, loop or timing");
    }
    if (!changes.presetPath.empty()) record = ReadPreset(changes.presetPath, record.size());
    if (record.size() != record::kRecordBytes) {
        // A preset alone can still be handed to such a plug-in, since its bytes need no editing.
        if (!changes.loopPath.empty() || ChangesTiming(changes)) {
            throw InputError(
                "--loop and the timing options need a Zendrik program chunk of 15056 bytes; "
                "this plug-in's differs");
        }
        if (instance.SetChunk(record) == 0) throw InputError("the plug-in refused the program chunk");
        return {false, ""};
    }
    // A loop given by the user replaces the preset's, so the preset's own path is not looked up
    // and may be stale. With timing changes alone the stored path stays untouched.
    if (!changes.loopPath.empty()) {
        WriteWavePath(record, AbsoluteLoopPath(changes.loopPath));
    } else if (!changes.presetPath.empty()) {
        FindPresetLoop(record, changes.presetPath);
    }
    WriteTiming(record, changes);
    const std::string wanted = WavePath(record);
    if (instance.SetChunk(record) == 0) throw InputError("the plug-in refused the program chunk");
    // Accepting the chunk does not prove that the loop was loaded, so the path is read back and
    // compared. The comparison is skipped when the record names no wave file.
    const std::string taken = WavePath(instance.GetChunk());
    if (NamesWaveFile(wanted) && taken != wanted) {
        throw InputError("the plug-in did not load the loop " + wanted + ": \"" + taken + "\"");
    }
    return {true, NamesWaveFile(taken) ? taken : ""};
}

}  // namespace zrender
