// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/preset_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/program_name.h"
#include "engine/record_repair.h"
#include "persist/name_order.h"
#include "persist/path_names.h"
#include "persist/preset_folder.h"
#include "persist/program_chunk.h"
#include "persist/read_file.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace zendrik {

namespace {

// Keeps Beat records as single files in the preset folder, where the file size alone marks a
// preset. Names are checked before they are joined to the folder: strictly when saving, but
// loading and deleting accept any plain file name, since the list shows such files too. Loading
// passes the bytes to SetChunk while the owner is suspended, and saving writes a snapshot of the
// record. Without a folder the list holds its two fixed entries and the other calls change
// nothing.
constexpr int kFirstPresetEntry = 2;  // after the save line and the name line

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

}  // namespace

std::vector<std::string> ListPresetFiles() {
    std::vector<std::string> list{"CLICK HERE TO SAVE", ""};
    const std::optional<std::string> folder = GetPresetPath();
    if (!folder) return list;
    std::error_code error;
    // The error-code forms keep a folder that cannot be read from throwing; the list then ends
    // with the names found so far.
    for (std::filesystem::directory_iterator entry(*folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code unreadable;
        if (IsHidden(name) || !entry->is_regular_file(unreadable)) continue;
        if (entry->file_size(unreadable) == kRecordSize && !unreadable) list.push_back(name);
    }
    // Sorting starts after the two fixed entries, so they stay on top.
    std::sort(list.begin() + kFirstPresetEntry, list.end(), NameOrderLess);
    return list;
}

void LoadPresetFile(PresetOwner& owner, const std::string& entryName, bool shift) {
    if (!IsPlainFileName(entryName)) return;
    const std::optional<std::string> path = PresetPath(entryName);
    if (!path) return;
    const auto bytes = ReadFileStart(*path, kRecordSize);
    if (!bytes) return;
    // The file is read before this point, so the owner is not held up by the disk. No return may
    // come between here and resume.
    owner.suspend();
    if (bytes->size() == kRecordSize) {
        // A reference to the owner's own mode, so switching it off lasts beyond this call. It must
        // happen before SetChunk, which is given the mode.
        bool& fixedWave = owner.fixedWaveMode();
        if (shift || !NamesWaveFile(owner.engine().record().wavePath)) fixedWave = false;
        if (SetChunk(owner.engine(), owner.displayTexts(), fixedWave, bytes->data(), kRecordSize))
            owner.RequestUpdate();
    }
    owner.resume();
}

bool SavePresetFile(const EffectProgram& record, const std::string& name) {
    if (!IsPresetName(name)) return false;
    const std::optional<std::string> path = PresetPath(name);
    if (!path) return false;
    auto copy = std::make_unique<EffectProgram>();
    // The snapshot is taken first, so the file is written from a private copy and not from the
    // live record.
    SaveSnapshot(*copy, record);
    return platform::WriteFileAtomically(*path, copy.get(), kRecordSize);
}

void DeletePresetFile(const std::string& entryName) {
    if (!IsPlainFileName(entryName)) return;
    const std::optional<std::string> path = PresetPath(entryName);
    std::error_code error;
    // The type check matters because remove would also delete an empty folder of that name.
    if (path && std::filesystem::is_regular_file(*path, error)) std::filesystem::remove(*path, error);
}

}  // namespace zendrik
