// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio_effect.h"

#include <new>

#include "editor/editor_form.h"
#include "editor/editor_scale.h"
#include "editor/face/form_layout.h"
#include "host/instance_table.h"
#include "platform/floating_point.h"

namespace zendrik {

namespace {

// Binds the host's C record to a C++ object and carries its editor. The constructor stores the
// object and the glue functions in the AEffect record; each glue function takes the object back
// out and calls the matching virtual method, or answers 0 or does nothing where there is none.
// Editor refreshes are only flagged by RequestUpdate and carried out by the next editIdle.
AudioEffect* ObjectOf(vst2::AEffect* effect) { return effect ? static_cast<AudioEffect*>(effect->object) : nullptr; }

// No exception may cross into the host: whatever escapes a request is answered with 0.
intptr_t DispatchGlue(vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    AudioEffect* object = ObjectOf(effect);
    if (!object) return 0;
    intptr_t answer = 0;
    try {
        answer = object->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        answer = 0;
    }
    // Deletion waits until the request is answered, and also happens when close() threw. The
    // record is a member of the object, so effect dangles from here on.
    if (opcode == vst2::effClose) delete object;
    return answer;
}

void ProcessGlue(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames) noexcept {
    if (AudioEffect* object = ObjectOf(effect)) object->process(inputs, outputs, frames);
}

void ProcessReplacingGlue(vst2::AEffect* effect, float** inputs, float** outputs, int32_t frames) noexcept {
    if (AudioEffect* object = ObjectOf(effect)) object->processReplacing(inputs, outputs, frames);
}

void SetParameterGlue(vst2::AEffect* effect, int32_t index, float value) noexcept {
    if (AudioEffect* object = ObjectOf(effect)) object->setParameter(index, value);
}

float GetParameterGlue(vst2::AEffect* effect, int32_t index) noexcept {
    AudioEffect* object = ObjectOf(effect);
    return object ? object->getParameter(index) : 0.0f;
}

// Shared by all instances, one for each scale.
vst2::ERect editorRects[2] = {{0, 0, layout::kReportedHeight, layout::kFormWidth},
                              {0, 0, 2 * layout::kReportedHeight, 2 * layout::kFormWidth}};

}  // namespace

// The current slot must be set before this runs, since instanceIndex is read from it.
AudioEffect::AudioEffect(vst2::HostCallback host, int32_t programCount, int32_t paramCount)
    : audioMaster(host), instanceIndex(CurrentInstance()), numPrograms(programCount), numParams(paramCount) {
    platform::MaskFloatingPointExceptions();
    // A constructor has no result to return, so a failed allocation is flagged for CreateInstance,
    // which then deletes the object.
    programs = new (std::nothrow) EffectProgram[static_cast<size_t>(programCount)];
    if (!programs) SetOutOfMemory();
    cEffect.magic = vst2::kEffectMagic;
    cEffect.dispatcher = DispatchGlue;
    cEffect.process = ProcessGlue;
    cEffect.setParameter = SetParameterGlue;
    cEffect.getParameter = GetParameterGlue;
    cEffect.processReplacing = ProcessReplacingGlue;
    cEffect.numPrograms = programCount;
    cEffect.numParams = paramCount;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
}

AudioEffect::~AudioEffect() {
    editClose();
    delete[] programs;
    ReleaseSlot(instanceIndex);
}

void AudioEffect::process(float**, float**, int32_t) noexcept {}
void AudioEffect::processReplacing(float**, float**, int32_t) noexcept {}

void AudioEffect::setProgram(int32_t program) {
    if (program >= 0 && program < numPrograms) curProgram = program;
}

// Chosen once, so that the size told and the editor opened always agree.
int AudioEffect::editorScale() {
    if (editorScale_ == 0) editorScale_ = EditorScale(std::nullopt);
    return editorScale_;
}

// Scale 1 takes entry 0, scale 2 entry 1. The host gets a pointer to static storage, which stays
// valid after the call.
bool AudioEffect::editGetRect(vst2::ERect** rect) {
    if (!rect) return false;
    *rect = &editorRects[editorScale() - 1];
    return true;
}

intptr_t AudioEffect::editOpen(void* parentWindow) {
    if (editor) return 1;
    EditorHost* host = editorHost();
    if (!host) return 0;
    // Built in a local first: if no window comes up, the form is destroyed and editor stays null,
    // so a later request can try again.
    auto form = std::make_unique<EditorForm>(
        *host,
        [parentWindow](const platform::PixelBuffer& buffer, platform::WindowEvents& events) {
            return platform::OpenChildWindow(parentWindow, buffer, events);
        },
        MakeStandardPanel, editorScale());
    // Without a window (no display to show it on) the host is told there is no editor.
    if (!form->HasWindow()) return 0;
    editor = std::move(form);
    editor->RepaintAll();
    return 1;
}

void AudioEffect::editClose() { editor.reset(); }

void AudioEffect::editIdle() {
    if (editor) editor->Idle();
    // Read and cleared in one step, before the refresh: a request arriving meanwhile is kept for
    // the next idle, and several requests between two idles cost one refresh.
    if (updatePending.exchange(0, std::memory_order_acq_rel) != 0) UpdateEditor();
}

void AudioEffect::UpdateEditor() {
    if (editor) editor->RefreshFromEngine();
}

// Release pairs with the acquire in editIdle, so what the caller wrote before asking is visible to
// the refresh.
void AudioEffect::RequestUpdate() noexcept { updatePending.store(1, std::memory_order_release); }

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

// Null without a host callback or when the host answers 0, so callers must check.
vst2::VstTimeInfo* AudioEffect::getTimeInfo(int32_t filter) noexcept {
    return reinterpret_cast<vst2::VstTimeInfo*>(callHost(vst2::audioMasterGetTime, 0, filter));
}

}  // namespace zendrik
