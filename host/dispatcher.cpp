// SPDX-License-Identifier: GPL-3.0-or-later
// The answers to the host's dispatcher requests.
#include <utility>

#include "engine/text_field.h"
#include "host/audio_effect_x.h"

namespace zendrik {

namespace {

// Turns each host opcode into a call of a virtual method or a fixed answer. AudioEffectX looks at
// a request first and passes what it does not know to AudioEffect, where an unknown opcode ends as
// 0. The meaning of index, value, ptr and opt depends on the opcode, so each case does its own
// cast and, where needed, its own null check.
constexpr intptr_t kIdentifyAnswer = 0x4E764566;
constexpr intptr_t kVendorVersion = 15000;
constexpr intptr_t kVstVersion = 2;

// A null buffer is skipped, so a text request without one still gets its usual answer.
void WriteText(void* buffer, const char* text, size_t size) {
    if (buffer) CopyText(static_cast<char*>(buffer), size, text);
}

// A size beyond 32 bits is no record's size; narrowed it could pass for one.
int32_t ChunkSize(intptr_t value) { return std::in_range<int32_t>(value) ? static_cast<int32_t>(value) : -1; }

}  // namespace

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t, intptr_t value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case vst2::effOpen: return open();
        // Only close() runs here; the object must survive until this returns, as DispatchGlue
        // deletes it afterwards.
        case vst2::effClose: return close();
        case vst2::effSetProgram: setProgram(static_cast<int32_t>(value)); return 0;
        case vst2::effGetProgram: return getProgram();
        case vst2::effSetProgramName:
            if (text) setProgramName(text);
            return 0;
        case vst2::effGetProgramName:
            if (text) getProgramName(text);
            return 0;
        case vst2::effGetParamLabel:
        case vst2::effGetParamDisplay:
        case vst2::effGetParamName: WriteText(ptr, "", vst2::kVstMaxParamStrLen); return 0;
        case vst2::effSetSampleRate: setSampleRate(opt); return 0;
        case vst2::effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
        // Nonzero switches processing on, zero switches it off.
        case vst2::effMainsChanged: value ? resume() : suspend(); return 0;
        case vst2::effEditGetRect:
            // Some hosts take 0 for "no rectangle" and clip the editor.
            return editGetRect(static_cast<vst2::ERect**>(ptr)) ? 1 : 0;
        case vst2::effEditOpen: return editOpen(ptr);
        case vst2::effEditClose: editClose(); return 0;
        case vst2::effEditIdle: editIdle(); return 0;
        case vst2::effIdentify: return kIdentifyAnswer;
        // The host's index is not looked at: isPreset is false for reading and writing alike, so
        // both use the same form of chunk.
        case vst2::effGetChunk: return getChunk(static_cast<void**>(ptr), false);
        // A 64-bit value of 4294967396 would narrow to 100; ChunkSize makes it -1, so setChunk has
        // to cope with a negative size.
        case vst2::effSetChunk: return setChunk(ptr, ChunkSize(value), false);
        default: return 0;
    }
}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    switch (opcode) {
        case vst2::effProcessEvents: return ptr ? processEvents(static_cast<vst2::VstEvents*>(ptr)) : 1;
        case vst2::effCanBeAutomated: return 1;
        case vst2::effGetNumProgramCategories: return 1;
        case vst2::effGetProgramNameIndexed:
            // The arguments swap places: the category travels in value, the program number in
            // index.
            return getProgramNameIndexed(static_cast<int32_t>(value), index, static_cast<char*>(ptr));
        case vst2::effConnectInput:
        case vst2::effConnectOutput: return 1;
        case vst2::effGetOutputProperties: return getOutputProperties(index, static_cast<vst2::VstPinProperties*>(ptr));
        case vst2::effGetPlugCategory: return getPlugCategory();
        // Goes through the same two virtual setters as the separate requests, so an override of
        // either sees this one too.
        case vst2::effSetBlockSizeAndSampleRate:
            setBlockSize(static_cast<int32_t>(value));
            setSampleRate(opt);
            return 1;
        case vst2::effGetEffectName: WriteText(ptr, "Zendrik", vst2::kVstMaxEffectNameLen); return 1;
        case vst2::effGetVendorString: WriteText(ptr, "Orvanek", vst2::kVstMaxVendorStrLen); return 1;
        case vst2::effGetProductString: WriteText(ptr, "Zendrik", vst2::kVstMaxProductStrLen); return 1;
        case vst2::effGetVendorVersion: return kVendorVersion;
        // In VST 2 a canDo answer of -1 means no, while 0 means don't know.
        case vst2::effCanDo: return ptr ? canDo(static_cast<const char*>(ptr)) : -1;
        case vst2::effKeysRequired: return 1;
        case vst2::effGetVstVersion: return kVstVersion;
        // The qualified name is needed: a plain dispatcher call would come back here without end.
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

// The category is ignored. With 8 programs, index 0 to 7 is answered and 8 is refused, which keeps
// the read inside the programs array.
bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t index, char* text) {
    if (!text || index < 0 || index >= numPrograms) return false;
    WriteText(text, programs[index].name, vst2::kVstMaxProgNameLen);
    return true;
}

// The base constructor leaves the flags at zero, so a derived class must set effFlagsIsSynth to be
// listed as a synth.
int32_t AudioEffectX::getPlugCategory() { return (cEffect.flags & vst2::effFlagsIsSynth) ? vst2::kPlugCategSynth : 0; }

}  // namespace zendrik
