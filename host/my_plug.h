// One instance of the instrument: the host-facing object that owns the sound
// engine and the display texts, translates requests into calls on them, and
// is what its editor knows as its host.
#pragma once

#include <memory>

#include "editor/editor_host.h"
#include "engine/beat_engine.h"
#include "engine/engine_host.h"
#include "host/audio_effect_x.h"

namespace zendrik {

class MyPlug : public AudioEffectX, private EngineHost, public EditorHost {
public:
    // [ui]
    explicit MyPlug(vst2::HostCallback host);
    ~MyPlug() override;

    // [audio]
    void process(float** inputs, float** outputs, int32_t frames) noexcept override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) noexcept override;
    int32_t processEvents(vst2::VstEvents* events) noexcept override;

    // [ui]
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;
    void suspend() override { AudioEffectX::suspend(); }
    void resume() override;
    bool getOutputProperties(int32_t index, vst2::VstPinProperties* properties) override;
    int32_t canDo(const char* text) override;

    // EditorHost, [ui]
    EffectProgram& record() override { return programs[curProgram]; }
    BeatEngine& engine() override { return *engine_; }
    DisplayTexts& displayTexts() override { return displayTexts_; }
    bool& fixedWaveMode() override { return fixedWave; }
    std::string HostVendor() const override { return hostVendor; }
    bool LoadChunk(const void* data, int32_t byteSize) override;
    // [any] Also the engine's, from inside the audio block.
    bool HostTempo(double& bpm) noexcept override;
    void RequestUpdate() noexcept override { AudioEffect::RequestUpdate(); }
    bool fixedWave = false;

protected:
    EditorHost* editorHost() override { return this; }

private:
    void Render(float** outputs, int32_t frames) noexcept;
    // EngineHost: [any], but the last, [ui]
    void UpdateSampleRate() noexcept override { updateSampleRate(); }
    float SampleRate() const noexcept override { return getSampleRate(); }
    void GrooveDerivedFromMarkers() override { displayTexts_.grooveName = "Wavegroove"; }

    char hostVendor[vst2::kVstMaxVendorStrLen] = {};
    DisplayTexts displayTexts_;
    std::unique_ptr<BeatEngine> engine_;
    // What getChunk hands the host: its own copy, valid until the next getChunk,
    // as the audio thread writes the live record meanwhile.
    std::unique_ptr<EffectProgram> chunk_ = std::make_unique<EffectProgram>();
};

}  // namespace zendrik
