// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/program_chunk.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/marker_cut.h"
#include "engine/record_repair.h"
#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "persist/loop_loading.h"
#include "persist/path_names.h"
#include "persist/preset_folder.h"
#include "persist/waveloops.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace zendrik {

namespace {

// The loop stays what is loaded: path, length, tempo and markers come from the playing
// record, its cut carried over to the chunk's part count as a part-count change carries it.
void KeepPlayingLoop(EffectProgram& incoming, const EffectProgram& current) {
    std::memcpy(incoming.wavePath, current.wavePath, sizeof incoming.wavePath);
    incoming.waveLength = LoadShared(current.waveLength);
    incoming.word278 = current.word278;
    incoming.tempo = LoadShared(current.tempo);
    for (int i = 0; i < kMarkerCount; ++i) incoming.markers[i] = LoadShared(current.markers[i]);
    CutWave(incoming.markers, LoadShared(current.partCount), incoming.partCount, incoming.waveLength);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

enum class Asking { kMayAsk, kNeverAsk };

// Where a moved loop may be now: the waveloops folder by its name, else the
// folder the user points at (nothing chosen leaves just the file name). Without
// asking, only a stored preset folder has a waveloops folder to look in.
std::string SearchMovedLoop(const std::string& storedPath, Asking asking) {
    const std::string name = FileStem(storedPath);
    const std::string fileName = name + ".wav";
    const std::optional<std::string> presets = asking == Asking::kMayAsk ? GetPresetPath() : StoredPresetPath();
    if (presets) {
        const std::string inWaveloops = WaveloopsPathIn(*presets, storedPath);
        if (FileExists(inWaveloops)) return inWaveloops;
    }
    if (asking == Asking::kNeverAsk) return {};
    const std::optional<std::string> folder = platform::BrowseForFolder(
        "Zendrik! Please locate Wave: " + name + "\nIf not, I'll switch to FIXEDWAVE mode", platform::FileSystemRoot());
    return platform::JoinPath(folder.value_or(""), fileName);
}

// True when the record's loop can be loaded; a loop found elsewhere has its new path written in.
bool FindLoop(EffectProgram& incoming, Asking asking) {
    if (!NamesWaveFile(incoming.wavePath)) return false;
    if (FileExists(incoming.wavePath)) return true;
    const std::string found = SearchMovedLoop(incoming.wavePath, asking);
    // A path the record cannot hold counts as not found: cut short it would name another file.
    if (found.size() >= sizeof incoming.wavePath || !FileExists(found)) return false;
    CopyText(incoming.wavePath, found);
    return true;
}

// After the load of a new program threw: the previous record comes back, and
// its loop is read again unless the playing loop was kept, as the failed load
// may have let go of it. When even that read throws, the record stays as the
// engine left it, at its default loop.
void RestorePrevious(BeatEngine& engine, DisplayTexts& texts, const EffectProgram& previous, bool loopKept) {
    CopyRecordShared(engine.record(), previous);
    try {
        loopKept ? engine.ComputeLoopTiming() : LoadLoop(engine, texts, LoopMarkers::kFromRecord);
        CopyRecordShared(engine.record(), previous);  // a path that held a reader's message holds it again
    } catch (const std::exception&) {
    }
}

// The record is whole and of the right size here. A load that throws (out of
// memory) leaves the program as it was: what may throw before the record changes
// comes first, and a loop load that throws is undone.
void LoadRecord(BeatEngine& engine, DisplayTexts& texts, bool& fixedWave, const void* data, Asking asking) {
    EffectProgram& record = engine.record();
    auto incoming = std::make_unique<EffectProgram>();
    auto previous = std::make_unique<EffectProgram>();
    CopyRecordShared(*previous, record);
    std::memcpy(static_cast<void*>(incoming.get()), data, kRecordSize);
    RepairRecord(*incoming);
    DisplayTexts previousTexts = texts;
    DisplayTexts newTexts = texts;
    bool newFixedWave = fixedWave;
    if (!newFixedWave && !FindLoop(*incoming, asking)) {
        newFixedWave = true;
        if (asking == Asking::kNeverAsk && NamesWaveFile(incoming->wavePath)) {
            newTexts.marksName = "loop not found: " + FileStem(incoming->wavePath) + ", FIXEDWAVE";
        }
    }
    if (newFixedWave) {
        KeepPlayingLoop(*incoming, record);
    } else {
        newTexts.marksName = "from Preset";
        newTexts.grooveName = "from Preset";
    }
    incoming->sampleData = 0;  // a stored address means nothing here

    CopyRecordShared(record, *incoming);
    try {
        newFixedWave ? engine.ComputeLoopTiming() : LoadLoop(engine, texts, LoopMarkers::kFromRecord);
    } catch (const std::exception&) {
        RestorePrevious(engine, texts, *previous, newFixedWave);
        texts = std::move(previousTexts);  // the groove's derivation may have renamed it
        throw;
    }
    fixedWave = newFixedWave;
    texts = std::move(newTexts);
}

// False when the load threw, with the program as it was.
bool TryLoadRecord(BeatEngine& engine, DisplayTexts& texts, bool& fixedWave, const void* data, Asking asking) {
    try {
        LoadRecord(engine, texts, fixedWave, data, asking);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool SetChunk(BeatEngine& engine, DisplayTexts& texts, bool& fixedWave, const void* data, int32_t byteSize) {
    if (byteSize != kRecordSize) {
        platform::ShowMessage("Not a Zendrik Preset!");
        return false;
    }
    if (!data) return false;
    return TryLoadRecord(engine, texts, fixedWave, data, Asking::kMayAsk);
}

bool RestoreChunk(BeatEngine& engine, DisplayTexts& texts, bool& fixedWave, const void* data, size_t byteSize) {
    if (byteSize != kRecordSize || !data) return false;
    return TryLoadRecord(engine, texts, fixedWave, data, Asking::kNeverAsk);
}

}  // namespace zendrik
