// The instance's state for the host's project: the Beat record as one
// plain-data chunk, and the loop as a file the host may copy or link into the
// project, mapped through the host's path functions.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/record_repair.h"
#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "lv2/lv2_features.h"
#include "lv2/lv2_instance.h"
#include "persist/path_names.h"
#include "persist/program_chunk.h"

namespace zendrik::lv2 {

namespace {

// Through symbolic links to the file itself; a path that cannot be resolved stays as it is.
std::string ResolvedPath(const char* path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::string(path) : resolved.string();
}

// The host's path functions hand out memory that its free function takes back, else free().
void FreeHostPath(const LV2_Feature* const* features, char* path) {
    if (const auto* freePath = FeatureData<const LV2_State_Free_Path>(features, LV2_STATE__freePath)) {
        freePath->free_path(freePath->handle, path);
    } else {
        std::free(path);
    }
}

}  // namespace

LV2_State_Status Lv2Instance::Save(LV2_State_Store_Function store, LV2_State_Handle handle,
                                   const LV2_Feature* const* features) {
    auto saved = std::make_unique<EffectProgram>();
    SaveSnapshot(*saved, *record_);
    const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    LV2_State_Status status = store(handle, uris_.recordKey, saved.get(), kRecordSize, uris_.atomChunk, flags);
    if (status != LV2_STATE_SUCCESS || !NamesWaveFile(saved->wavePath)) return status;
    const auto* mapPath = FeatureData<const LV2_State_Map_Path>(features, LV2_STATE__mapPath);
    if (!mapPath)
        return store(handle, uris_.loopKey, saved->wavePath, std::strlen(saved->wavePath) + 1, uris_.atomPath, flags);
    char* abstract = mapPath->abstract_path(mapPath->handle, saved->wavePath);
    if (!abstract) return LV2_STATE_ERR_UNKNOWN;
    status = store(handle, uris_.loopKey, abstract, std::strlen(abstract) + 1, uris_.atomPath, flags);
    FreeHostPath(features, abstract);
    return status;
}

LV2_State_Status Lv2Instance::Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                                      const LV2_Feature* const* features) {
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, uris_.recordKey, &size, &type, &flags);
    if (!data || type != uris_.atomChunk || size != kRecordSize) return LV2_STATE_ERR_NO_PROPERTY;
    auto incoming = std::make_unique<EffectProgram>();
    std::memcpy(static_cast<void*>(incoming.get()), data, kRecordSize);
    const auto* loop = static_cast<const char*>(retrieve(handle, uris_.loopKey, &size, &type, &flags));
    std::string unheld;  // a loop path longer than the record's field
    if (loop && type == uris_.atomPath && size > 0 && loop[size - 1] == '\0') {
        const auto* mapPath = FeatureData<const LV2_State_Map_Path>(features, LV2_STATE__mapPath);
        char* absolute = mapPath ? mapPath->absolute_path(mapPath->handle, loop) : nullptr;
        // The host may keep the loop as a link in its project: the record names the file itself.
        const std::string resolved = ResolvedPath(absolute ? absolute : loop);
        if (absolute) FreeHostPath(features, absolute);
        // Cut short, the path would name another file: the playing loop stays, and the info line says why.
        if (resolved.size() >= sizeof incoming->wavePath) unheld = resolved;
        CopyText(incoming->wavePath, unheld.empty() ? resolved : std::string());
    }
    if (!RestoreChunk(*engine_, displayTexts_, fixedWave_, incoming.get(), kRecordSize)) return LV2_STATE_ERR_UNKNOWN;
    if (!unheld.empty()) displayTexts_.marksName = "loop path too long: " + FileStem(unheld) + ", FIXEDWAVE";
    SetBitsShared(record_->refreshRequests, kRefreshEverything);
    RequestUpdate();
    return LV2_STATE_SUCCESS;
}

}  // namespace zendrik::lv2
