#include "persist/preset_files.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/program_name.h"
#include "engine/shared_field.h"
#include "persist/path_names.h"
#include "persist/preset_folder.h"
#include "persist/program_chunk.h"
#include "persist/read_file.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace zendrik {

namespace {

// Nothing without a preset folder.
std::optional<std::string> PresetPath(const std::string& name) {
    const std::optional<std::string> folder = GetPresetPath();
    if (!folder) return std::nullopt;
    return platform::JoinPath(*folder, name);
}

bool IsHidden(const std::string& name) { return name.starts_with('.'); }

// Names typed for a preset: the program-name characters only, so never a path.
bool IsPresetName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!IsProgramNameChar(c)) return false;
    }
    return true;
}

void CopyBytes(EffectProgram& to, const EffectProgram& from, size_t begin, size_t end) {
    std::memcpy(reinterpret_cast<char*>(&to) + begin, reinterpret_cast<const char*>(&from) + begin, end - begin);
}

// The record as it is now; the audio thread writes the tempo and the two status words meanwhile.
std::unique_ptr<EffectProgram> Snapshot(const EffectProgram& live) {
    static_assert(offsetof(EffectProgram, attack) == offsetof(EffectProgram, tempo) + sizeof(float));
    static_assert(offsetof(EffectProgram, refreshRequests) == offsetof(EffectProgram, keysDown) + 4);
    static_assert(offsetof(EffectProgram, tempoLock) == offsetof(EffectProgram, refreshRequests) + 4);
    auto copy = std::make_unique<EffectProgram>();
    CopyBytes(*copy, live, 0, offsetof(EffectProgram, tempo));
    copy->tempo = LoadShared(live.tempo);
    CopyBytes(*copy, live, offsetof(EffectProgram, attack), offsetof(EffectProgram, keysDown));
    copy->keysDown = LoadShared(live.keysDown);
    copy->refreshRequests = LoadShared(live.refreshRequests);
    CopyBytes(*copy, live, offsetof(EffectProgram, tempoLock), sizeof(EffectProgram));
    return copy;
}

}  // namespace

std::vector<std::string> ListPresetFiles() {
    std::vector<std::string> list{"CLICK HERE TO SAVE", ""};
    const std::optional<std::string> folder = GetPresetPath();
    if (!folder) return list;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code unreadable;
        if (IsHidden(name) || !entry->is_regular_file(unreadable)) continue;
        if (entry->file_size(unreadable) == kRecordSize && !unreadable) list.push_back(name);
    }
    return list;
}

void LoadPresetFile(PresetOwner& owner, const std::string& entryName, bool shift) {
    if (!IsPlainFileName(entryName)) return;
    const std::optional<std::string> path = PresetPath(entryName);
    if (!path) return;
    const auto bytes = ReadFileStart(*path, kRecordSize);
    if (!bytes) return;
    owner.suspend();
    if (bytes->size() == kRecordSize) {
        bool& fixedWave = owner.fixedWaveMode();
        if (shift || !NamesWaveFile(owner.engine().record().wavePath)) fixedWave = false;
        if (SetChunk(owner.engine(), owner.displayTexts(), fixedWave, bytes->data(), kRecordSize)) owner.RequestUpdate();
    }
    owner.resume();
}

bool SavePresetFile(const EffectProgram& record, const std::string& name) {
    if (!IsPresetName(name)) return false;
    const std::optional<std::string> path = PresetPath(name);
    if (!path) return false;
    const std::unique_ptr<EffectProgram> copy = Snapshot(record);
    return platform::WriteFileAtomically(*path, copy.get(), kRecordSize);
}

void DeletePresetFile(const std::string& entryName) {
    if (!IsPlainFileName(entryName)) return;
    const std::optional<std::string> path = PresetPath(entryName);
    std::error_code error;
    if (path && std::filesystem::is_regular_file(*path, error)) std::filesystem::remove(*path, error);
}

}  // namespace zendrik
