#include "persist/program_chunk.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/record_repair.h"
#include "engine/shared_field.h"
#include "platform/dialogs.h"

namespace zendrik {

namespace {

// The loop stays what is loaded: path, length, tempo and markers come from the playing record.
void KeepPlayingLoop(EffectProgram& incoming, const EffectProgram& current) {
    std::memcpy(incoming.wavePath, current.wavePath, sizeof incoming.wavePath);
    incoming.waveLength = LoadShared(current.waveLength);
    incoming.word278 = current.word278;
    incoming.tempo = LoadShared(current.tempo);
    for (int i = 0; i < kMarkerCount; ++i) incoming.markers[i] = LoadShared(current.markers[i]);
}

bool FileExists(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool SetChunk(BeatEngine& engine, bool& fixedWave, const void* data, int32_t byteSize) {
    if (byteSize != kRecordSize) {
        platform::ShowMessage("Not a Zendrik Preset!");
        return false;
    }
    if (!data) return false;
    EffectProgram& record = engine.record();
    auto incoming = std::make_unique<EffectProgram>();
    std::memcpy(static_cast<void*>(incoming.get()), data, kRecordSize);
    RepairRecord(*incoming);
    if (!NamesWaveFile(incoming->wavePath) || !FileExists(incoming->wavePath)) fixedWave = true;
    if (fixedWave) KeepPlayingLoop(*incoming, record);
    incoming->sampleData = LoadShared(record.sampleData);
    CopyRecordShared(record, *incoming);
    if (fixedWave) {
        engine.ComputeLoopTiming();
    } else {
        engine.LoadLoop();
        engine.marksName = "from Preset";
        engine.grooveName = "from Preset";
    }
    return true;
}

}  // namespace zendrik
