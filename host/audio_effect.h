// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in base class: the AEffect record the host sees, the glue from its
// entry points to virtual operations, the one Beat record, and the deferred
// editor update. Each operation says which host thread may call it: [audio]
// the audio thread (never allocates, locks or blocks), [ui] the user-interface
// thread, [any] either.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/effect_program.h"
#include "host/vst2_abi.h"

namespace zendrik {

class EditorHost;
class EditorForm;

class AudioEffect {
public:
    AudioEffect(vst2::HostCallback host, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // [any]
    vst2::AEffect* getAeffect() { return &cEffect; }
    bool hasRecord() const { return programs != nullptr; }

    // [audio]
    virtual void setParameter(int32_t, float) noexcept {}
    virtual float getParameter(int32_t) noexcept { return 0.0f; }
    virtual void process(float** inputs, float** outputs, int32_t frames) noexcept;
    virtual void processReplacing(float** inputs, float** outputs, int32_t frames) noexcept;
    // [any] The host's requests: effProcessEvents arrives on the audio thread and goes
    // straight to processEvents, the others on the user-interface thread. The C glue
    // catches what escapes and answers 0.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // [ui]
    virtual intptr_t open() { return 0; }
    virtual intptr_t close() { return 1; }
    virtual int32_t getProgram() { return curProgram; }
    virtual void setProgram(int32_t program);
    virtual void setProgramName(char* name) = 0;
    virtual void getProgramName(char* name) = 0;
    virtual int32_t getChunk(void** data, bool isPreset) = 0;
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset) = 0;
    virtual void setSampleRate(float rate) { sampleRate.store(rate, std::memory_order_relaxed); }
    virtual void setBlockSize(int32_t size) { blockSize.store(size, std::memory_order_relaxed); }
    virtual void suspend() {}
    virtual void resume() {}

    // [ui] Editor operations, carried by the base itself.
    virtual bool editGetRect(vst2::ERect** rect);
    virtual intptr_t editOpen(void* parentWindow);
    virtual void editClose();
    virtual void editIdle();
    virtual void UpdateEditor();
    // [any] Asks for an editor refresh at the next idle; never blocks.
    virtual void RequestUpdate() noexcept;

    // [any] Host communication: the audio thread asks for the time info and the rate.
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) noexcept;
    vst2::VstTimeInfo* getTimeInfo(int32_t filter) noexcept;
    void updateSampleRate() noexcept { callHost(vst2::audioMasterGetSampleRate); }
    float getSampleRate() const noexcept { return sampleRate.load(std::memory_order_relaxed); }

protected:
    // What the editor is given of this instance; none means no editor opens.
    virtual EditorHost* editorHost() { return nullptr; }
    // 1 or 2: how large this instance's editor is drawn.
    int editorScale();

    vst2::AEffect cEffect{};
    vst2::HostCallback audioMaster;
    EffectProgram* programs = nullptr;   // one record per program
    std::unique_ptr<EditorForm> editor;  // the open editor, if any
    int32_t instanceIndex;
    std::atomic<uint32_t> updatePending{0};
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<int32_t> blockSize{1024};
    int32_t curProgram = 0;
    int32_t numPrograms;
    int32_t numParams;

private:
    int editorScale_ = 0;  // not chosen yet
};

}  // namespace zendrik
