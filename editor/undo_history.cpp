// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/undo_history.h"

#include <cstring>

#include "engine/record_repair.h"
#include "engine/shared_field.h"
#include "persist/loop_loading.h"

namespace zendrik {

namespace {

bool SameProgram(const EffectProgram& a, const EffectProgram& b) {
    constexpr size_t kBeforePreview = offsetof(EffectProgram, previewPattern);
    constexpr size_t kAfterPreview = kBeforePreview + sizeof(Pattern);
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    return std::memcmp(x, y, kBeforePreview) == 0 &&
           std::memcmp(x + kAfterPreview, y + kAfterPreview, kRecordSize - kAfterPreview) == 0;
}

// `live` is the engine's record, read field by field as the audio thread may read it too.
bool SameLoop(const EffectProgram& live, const EffectProgram& to) {
    if (LoadShared(live.waveLength) != to.waveLength) return false;
    for (int i = 0; i < kWavePathSize; ++i) {
        if (LoadShared(live.wavePath[i]) != to.wavePath[i]) return false;
        if (to.wavePath[i] == '\0') return true;
    }
    return true;
}

// The record becomes `to`; a loop other than the playing one is loaded first.
// When its file can no longer be read, or has another length now, the loop
// fields stay as loading left them (the reader's message in the path, the
// markers fitted to what plays), as after any failed or changed load.
void Restore(BeatEngine& engine, DisplayTexts& texts, const EffectProgram& to) {
    EffectProgram& record = engine.record();
    if (SameLoop(record, to)) {
        CopyRecordShared(record, to);
        engine.ComputeLoopTiming();
        return;
    }
    CopyRecordShared(record, to);
    if (!NamesWaveFile(to.wavePath)) {
        engine.UseSilentLoop();
        return;
    }
    LoadLoop(engine, texts, LoopMarkers::kFromRecord);
    if (!SameLoop(record, to)) return;
    CopyRecordShared(record, to);  // markers and groove exactly as they were, not as loading derived them
    engine.ComputeLoopTiming();
}

}  // namespace

UndoHistory::UndoHistory() = default;
UndoHistory::~UndoHistory() = default;

std::unique_ptr<UndoHistory::Snapshot> UndoHistory::Take(const EffectProgram& record, const DisplayTexts& texts) {
    auto snapshot = std::make_unique<Snapshot>();
    CopyRecordShared(snapshot->record, record);
    snapshot->texts = texts;
    return snapshot;
}

void UndoHistory::Push(Steps& steps, std::unique_ptr<Snapshot> snapshot) {
    if (steps.size() == kDepth) steps.pop_front();
    steps.push_back(std::move(snapshot));
}

void UndoHistory::BeginGesture(const EffectProgram& record, const DisplayTexts& texts) {
    EndGesture(record, texts);
    gestureStart_ = Take(record, texts);
}

void UndoHistory::EndGesture(const EffectProgram& record, const DisplayTexts& texts) {
    if (!gestureStart_) return;
    std::unique_ptr<Snapshot> now = Take(record, texts);
    if (!SameProgram(gestureStart_->record, now->record)) {
        Push(undo_, std::move(gestureStart_));
        redo_.clear();
    }
    gestureStart_.reset();
}

bool UndoHistory::Step(Steps& from, Steps& to, BeatEngine& engine, DisplayTexts& texts) {
    if (from.empty()) return false;
    std::unique_ptr<Snapshot> target = std::move(from.back());
    from.pop_back();
    Push(to, Take(engine.record(), texts));
    Restore(engine, texts, target->record);
    texts = target->texts;
    return true;
}

bool UndoHistory::Undo(BeatEngine& engine, DisplayTexts& texts) { return Step(undo_, redo_, engine, texts); }

bool UndoHistory::Redo(BeatEngine& engine, DisplayTexts& texts) { return Step(redo_, undo_, engine, texts); }

}  // namespace zendrik
