// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2 plug-in interface, declared from its published numeric values and
// layouts (natural alignment, pointer-sized values and answers).
#pragma once

#include <cstdint>

namespace vst2 {

// Declared ahead of its definition because the function types below take a pointer to it, and the
// struct in turn holds pointers of those types.
struct AEffect;

using HostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                    float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

inline constexpr int32_t kEffectMagic = 0x56737450;  // 'VstP'

// Host and plug-in share this memory, so the order and width of the fields are a binary contract:
// inserting or resizing one shifts those after it. With 8-byte pointers, four bytes of padding
// follow magic and dispatcher sits at offset 8.
struct AEffect {
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // the accumulating call
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    // With 8-byte pointers flags ends at offset 60, so four more bytes of padding put this field
    // at 64.
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    // Fills the struct up to its fixed size: with 8-byte pointers it starts at 136, and 136 + 56 =
    // 192.
    char future[56];
};

// Bits to be combined in AEffect::flags. MyPlug's constructor contributes 1 + 16 + 32 + 256 = 305.
enum EffFlags : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests from host to plug-in, passed as the opcode of DispatcherProc. The meaning of index,
// value, ptr and opt depends on the opcode. The numbers are fixed by the interface, so an entry
// must keep its value even if its neighbours go.
enum EffOpcode : int32_t {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,
    effEditMouse = 17,
    effEditKey = 18,
    effEditIdle = 19,
    effEditTop = 20,
    effEditSleep = 21,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28,
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,
    effConnectInput = 31,
    effConnectOutput = 32,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,
    effGetDestinationBuffer = 37,
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effGetIcon = 54,
    effSetViewPosition = 55,
    effGetParameterProperties = 56,
    effKeysRequired = 57,
    effGetVstVersion = 58,
};

// Requests the other way, from plug-in to host through HostCallback. The numbering has gaps, such
// as 3 to 6, so each value has to be written out.
enum AudioMasterOpcode : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
};

inline constexpr int32_t kPlugCategSynth = 2;

inline constexpr int32_t kVstMaxProgNameLen = 24;
inline constexpr int32_t kVstMaxParamStrLen = 8;
// Sizes MyPlug's vendor buffer, which keeps its last byte for the terminator and so holds at most
// 63 characters.
inline constexpr int32_t kVstMaxVendorStrLen = 64;
inline constexpr int32_t kVstMaxProductStrLen = 64;
inline constexpr int32_t kVstMaxEffectNameLen = 32;

// Tells which struct an event really is. processEvents compares type with this before it casts to
// VstMidiEvent, and passes over other types, system exclusive included.
inline constexpr int32_t kVstMidiType = 1;
inline constexpr int32_t kVstSysExType = 6;

// The general form of an event. Its first four fields match those of VstMidiEvent, so type can be
// read before the real kind is known.
struct VstEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

struct VstMidiEvent {
    int32_t type;
    int32_t byteSize;
    // The event's position in frames, counted from the start of the block.
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    // Plain char may be signed: a note-on status of 0x90 would then read as -112, which is why
    // processEvents casts each byte to uint8_t.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The host allocates this with room for its whole list, so sizeof(VstEvents) does not give the
// size of a list and copying the struct would keep two pointers at most.
struct VstEvents {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];  // in truth numEvents entries
};

// These bits serve both as the mask of a time request, as when HostTempo asks with kVstTempoValid
// (1024), and as the contents of VstTimeInfo::flags.
enum VstTimeInfoFlags : int32_t {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
};

struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    int32_t flags;
};

enum VstPinFlags : int32_t {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
};

struct VstPinProperties {
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

// The order is top, left, bottom, right, unlike the left, top, right, bottom of a Windows RECT, so
// the two cannot be cast to each other.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// The build stops if a field change or a packing option alters a layout. For this struct, six
// 4-byte integers and eight single bytes make 24 + 8 = 32.
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstPinProperties) == 128);
// Eight doubles and six 4-byte integers: 64 + 24 = 88.
static_assert(sizeof(VstTimeInfo) == 88);
// Checked on 64-bit targets alone; with 4-byte pointers the first half is true and the size is not
// compared.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192);

}  // namespace vst2
