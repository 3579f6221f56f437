// SPDX-License-Identifier: GPL-3.0-or-later
// A small VST 2 host: loads a plug-in library through its exported entry,
// answers the plug-in's requests and drives an instance through its AEffect.
// Shared by the test host and zendrik-render.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/vst2_abi.h"
#include "platform/shared_library.h"

namespace zhost {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the host answers, and what the plug-in asked of it.
class HostState {
public:
    intptr_t version = 2400;
    std::string vendor = "Zendrik Host";
    double sampleRate = 44100.0;
    std::optional<double> tempo = 120.0;  // no value: the host gives no time info
    double samplePosition = 0.0;          // of the coming block, in the time info
    intptr_t blockSize = 512;
    // As some hosts do: answer audioMasterGetSampleRate by sending effSetSampleRate first.
    bool setsRateWhenAsked = false;

    intptr_t Answer(vst2::AEffect* effect, int32_t opcode, intptr_t value, void* ptr);
    // How often the plug-in sent this request.
    int Count(int32_t opcode) const;
    void ForgetRequests();

private:
    static constexpr int32_t kCountedOpcodes = 64;
    mutable std::mutex lock_;  // the audio thread asks for the time too
    // Counted in place: answering a request never allocates, even on the audio thread.
    int requests_[kCountedOpcodes] = {};
    vst2::VstTimeInfo timeInfo_{};
};

class PluginLibrary {
public:
    // Throws HostError when the file cannot be loaded or has no VST 2 entry.
    explicit PluginLibrary(const std::string& path);
    vst2::AEffect* CallEntry(HostState& host) const;

private:
    using Entry = vst2::AEffect* (*)(vst2::HostCallback);
    platform::SharedLibrary library_;
    Entry entry_ = nullptr;
};

// One live instance; closed with effClose when destroyed.
class Instance {
public:
    // Null when the plug-in refuses the instance.
    static std::unique_ptr<Instance> Create(const PluginLibrary& library, HostState& host);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    vst2::AEffect* effect() const { return effect_; }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;
    // effOpen, rate, block size, resume: what a host does before the first block.
    void Start(float sampleRate, int32_t blockSize) const;
    void ProcessReplacing(float* left, float* right, int32_t frames) const;
    void ProcessAccumulating(float* left, float* right, int32_t frames) const;
    // One block as a host renders it, whatever the plug-in's pins: silent inputs,
    // the replacing call when offered, else accumulating onto cleared outputs; a
    // mono output is heard on both sides, outputs beyond two are dropped.
    void Process(float* left, float* right, int32_t frames);
    // The record as the plug-in hands it over with effGetChunk.
    std::vector<uint8_t> GetChunk() const;
    intptr_t SetChunk(std::vector<uint8_t> chunk) const;

private:
    explicit Instance(vst2::AEffect* effect) : effect_(effect) {}
    vst2::AEffect* effect_;
    std::vector<std::vector<float>> inputs_;
    std::vector<std::vector<float>> spareOutputs_;
};

struct MidiMessage {
    int32_t deltaFrames;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// A MIDI message at a frame of the whole performance.
struct TimedMidi {
    int64_t frame;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// A VstEvents list for one block, built from MIDI messages.
class MidiEventList {
public:
    explicit MidiEventList(const std::vector<MidiMessage>& messages);
    // Non-MIDI events in the list, as some hosts send them.
    void AddForeignEvent(int32_t type);
    vst2::VstEvents* get();

private:
    std::vector<vst2::VstMidiEvent> midi_;
    std::vector<vst2::VstEvent> foreign_;
    std::vector<uint8_t> storage_;
    std::vector<std::pair<bool, size_t>> order_;
};

// Hands out a performance's MIDI block by block: each message goes to the block
// that holds its frame, in the order given for equal frames.
class MidiSchedule {
public:
    explicit MidiSchedule(std::vector<TimedMidi> messages);
    std::vector<MidiMessage> Take(int64_t blockStart, int32_t frames);

private:
    std::vector<TimedMidi> messages_;
    size_t next_ = 0;
};

// The events of one block, then the block: what a host does for every block.
void RenderBlock(Instance& instance, const std::vector<MidiMessage>& messages, float* left, float* right,
                 int32_t frames);

}  // namespace zhost
