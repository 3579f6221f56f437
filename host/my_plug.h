// SPDX-License-Identifier: GPL-3.0-or-later
// One instance of the instrument as a VST 2 plug-in: the host-facing object
// that turns the dispatcher's requests and the AEffect's calls into calls on
// the instrument core, and answers the core's questions from the host.
#pragma once

#include <memory>

#include "host/audio_effect_x.h"
#include "instrument/instrument.h"
#include "instrument/plugin_format.h"

namespace zendrik {

class MyPlug : public AudioEffectX, private PluginFormat {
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

    // [ui] The instrument this object wraps, and its record.
    Instrument& instrument() { return *instrument_; }
    EffectProgram& record() { return programs[curProgram]; }
    // [any] Also the core's, from inside the audio block.
    bool HostTempo(double& bpm) noexcept override;
    void RequestUpdate() noexcept override { AudioEffect::RequestUpdate(); }

protected:
    EditorHost* editorHost() override { return instrument_.get(); }

private:
    void Render(float** outputs, int32_t frames) noexcept;
    // PluginFormat: [any], but the last three, [ui]
    void UpdateSampleRate() noexcept override { updateSampleRate(); }
    float SampleRate() const noexcept override { return getSampleRate(); }
    std::string HostVendor() const override { return hostVendor; }

    char hostVendor[vst2::kVstMaxVendorStrLen] = {};
    std::unique_ptr<Instrument> instrument_;
};

}  // namespace zendrik
