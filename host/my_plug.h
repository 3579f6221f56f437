// One instance of the instrument: the host-facing object that owns the sound
// engine and translates requests into calls on it.
#pragma once

#include <memory>

#include "engine/beat_engine.h"
#include "engine/engine_host.h"
#include "host/audio_effect_x.h"
#include "persist/preset_owner.h"

namespace zendrik {

class MyPlug : public AudioEffectX, private EngineHost, public PresetOwner {
public:
    explicit MyPlug(vst2::HostCallback host);
    ~MyPlug() override;

    void process(float** inputs, float** outputs, int32_t frames) override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;
    void suspend() override { AudioEffectX::suspend(); }
    void resume() override;
    bool getOutputProperties(int32_t index, vst2::VstPinProperties* properties) override;
    int32_t canDo(const char* text) override;
    int32_t processEvents(vst2::VstEvents* events) override;

    EffectProgram& record() { return programs[curProgram]; }
    BeatEngine& engine() override { return *engine_; }
    bool& fixedWaveMode() override { return fixedWave; }
    void RequestUpdate() override { AudioEffect::RequestUpdate(); }
    bool fixedWave = false;

private:
    void Render(float** outputs, int32_t frames);
    // EngineHost
    bool HostTempo(double& bpm) override;
    void UpdateSampleRate() override { updateSampleRate(); }
    float SampleRate() const override { return getSampleRate(); }

    char hostVendor[vst2::kVstMaxVendorStrLen] = {};
    std::unique_ptr<BeatEngine> engine_;
};

}  // namespace zendrik
