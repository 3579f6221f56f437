// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/instrument.h"

#include "engine/program_name.h"
#include "engine/record_repair.h"
#include "engine/shared_field.h"
#include "engine/text_field.h"
#include "persist/path_names.h"
#include "persist/program_chunk.h"
#include "platform/floating_point.h"

namespace zendrik {

// The engine gets this object while it is still being built. record_ and format_ are declared
// before engine_, so both references are already bound by then.
Instrument::Instrument(EffectProgram& record, PluginFormat& format)
    : record_(record),
      format_(format),
      engine_(std::make_unique<BeatEngine>(record, static_cast<EngineHost&>(*this))) {}

Instrument::~Instrument() = default;

void Instrument::Render(float* left, float* right, int32_t frames) noexcept {
    // Declared ahead of Process so that it is in force for the whole call.
    platform::ScopedDenormalsOff denormals;
    engine_->Process(left, right, frames);
}

const EffectProgram& Instrument::Snapshot() {
    // The same buffer is refilled on each call, so a reference from an earlier save shows the
    // newer contents.
    SaveSnapshot(*snapshot_, record_);
    return *snapshot_;
}

bool Instrument::LoadProgram(const void* data, int32_t byteSize) {
    if (!SetChunk(*engine_, displayTexts_, fixedWave_, data, byteSize)) return false;
    ShowNewProgram();
    return true;
}

bool Instrument::RestoreSession(const EffectProgram& incoming, const std::string& unheldLoop) {
    if (!RestoreChunk(*engine_, displayTexts_, fixedWave_, &incoming, kRecordSize)) return false;
    // Set after RestoreChunk, which is handed the same display texts, and before the redraw is
    // requested.
    if (!unheldLoop.empty()) displayTexts_.marksName = "loop path too long: " + FileStem(unheldLoop) + ", FIXEDWAVE";
    ShowNewProgram();
    return true;
}

std::string Instrument::RenameProgram(std::string_view name) {
    const std::string cleaned = CleanProgramName(name);
    CopyText(record_.name, cleaned);
    RequestUpdate();
    return cleaned;
}

void Instrument::ShowNewProgram() {
    // The bits go in before the request, so that the refresh it leads to finds them set.
    SetBitsShared(record_.refreshRequests, kRefreshEverything);
    RequestUpdate();
}

}  // namespace zendrik
