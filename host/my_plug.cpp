// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/my_plug.h"

#include <cstring>

#include "engine/text_field.h"

namespace zendrik {

namespace {

constexpr int32_t kUniqueId = 0x5A6E646B;  // 'Zndk'

}  // namespace

// The buses declared here match the process calls: those leave their input unnamed and write
// outputs[0] and outputs[1].
MyPlug::MyPlug(vst2::HostCallback host) : AudioEffectX(host, 1, 0) {
    if (hasRecord()) instrument_ = std::make_unique<Instrument>(record(), static_cast<PluginFormat&>(*this));
    callHost(vst2::audioMasterGetVendorString, 0, 0, hostVendor);
    // The host fills a 64-byte array, so byte 63 is forced to zero; a vendor name that takes up
    // the whole array still ends.
    hostVendor[sizeof hostVendor - 1] = '\0';
    cEffect.flags |= vst2::effFlagsHasEditor | vst2::effFlagsProgramChunks | vst2::effFlagsIsSynth;
    // Current hosts call only the replacing process, and refuse plug-ins that do not offer it.
    cEffect.flags |= vst2::effFlagsCanReplacing;
    cEffect.numInputs = 0;
    cEffect.numOutputs = 2;
    cEffect.uniqueID = kUniqueId;
    suspend();
}

// The form stops a Voice when it closes, so it goes while the instrument is still there.
MyPlug::~MyPlug() { editClose(); }

void MyPlug::process(float**, float** outputs, int32_t frames) noexcept { Render(outputs, frames); }

void MyPlug::processReplacing(float**, float** outputs, int32_t frames) noexcept {
    if (!outputs || !outputs[0] || !outputs[1]) return;
    // A negative count would turn into a huge length once cast to size_t, so only positive counts
    // reach memset.
    if (frames > 0) {
        // Render adds its sound to what the buffers hold, so they must be silent first. process()
        // skips this step, as its caller wants the sound mixed in.
        std::memset(outputs[0], 0, sizeof(float) * static_cast<size_t>(frames));
        std::memset(outputs[1], 0, sizeof(float) * static_cast<size_t>(frames));
    }
    Render(outputs, frames);
}

void MyPlug::Render(float** outputs, int32_t frames) noexcept {
    // process() comes here without a check of its own. One missing channel drops the whole block.
    if (!outputs || !outputs[0] || !outputs[1]) return;
    instrument_->Render(outputs[0], outputs[1], frames);
}

void MyPlug::setProgramName(char* name) {
    const std::string cleaned = instrument_->RenameProgram(std::string_view(name, std::strlen(name)));
    // The caller's buffer gets the stored form back; the extra byte carries the terminator.
    std::memcpy(name, cleaned.c_str(), cleaned.size() + 1);
}

void MyPlug::getProgramName(char* name) { CopyText(name, vst2::kVstMaxProgNameLen, record().name); }

// Answers the chunk's size in bytes, or 0 when there is nowhere to put the pointer. The flag is
// ignored, so bank and preset requests get the same record.
int32_t MyPlug::getChunk(void** data, bool) {
    if (!data) return 0;
    // The core's own copy, valid until the next save: the host never sees the live record.
    *data = const_cast<EffectProgram*>(&instrument_->Snapshot());
    return kRecordSize;
}

int32_t MyPlug::setChunk(void* data, int32_t byteSize, bool) {
    return instrument_->LoadProgram(data, byteSize) ? 1 : 0;
}

void MyPlug::resume() { wantEvents(); }

bool MyPlug::getOutputProperties(int32_t index, vst2::VstPinProperties* properties) {
    if (!properties || index < 0 || index > 1) return false;
    CopyText(properties->label, index == 0 ? "Left" : "Right");
    properties->flags = vst2::kVstPinIsActive | vst2::kVstPinIsStereo;
    return true;
}

// In VST 2 terms 1 means yes and -1 means no, while 0 would mean "don't know". The match is exact,
// including case.
int32_t MyPlug::canDo(const char* text) {
    for (const char* capability : {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"}) {
        if (std::strcmp(text, capability) == 0) return 1;
    }
    return -1;
}

// bpm keeps its old value when there is no time info, so callers must look at the answer first.
bool MyPlug::HostTempo(double& bpm) noexcept {
    const vst2::VstTimeInfo* info = getTimeInfo(vst2::kVstTempoValid);
    if (!info) return false;
    bpm = info->tempo;
    return true;
}

}  // namespace zendrik
