// SPDX-License-Identifier: GPL-3.0-or-later
// The 2.x layer of the plug-in base: requests by index, strings, capabilities,
// events and the host's MIDI wish.
#pragma once

#include "host/audio_effect.h"

namespace zendrik {

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    // [any] As the base's: effProcessEvents on the audio thread, the 2.x requests on the other.
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // [ui]
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
    virtual bool getOutputProperties(int32_t index, vst2::VstPinProperties* properties) = 0;
    virtual int32_t canDo(const char* text) = 0;
    // [audio]
    virtual int32_t processEvents(vst2::VstEvents* events) noexcept = 0;
    // [ui]
    virtual int32_t getPlugCategory();
    void wantEvents() { callHost(vst2::audioMasterWantMidi, 0, 1); }
};

}  // namespace zendrik
