// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hostlib/plugin_host.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

namespace zhost {

namespace {

// The plug-in asks the host before its AEffect exists or carries our pointer.
thread_local HostState* constructingHost = nullptr;

// Finds the host through the effect's user pointer, which Instance::Create sets only after the
// entry function has returned. Requests made during construction therefore fall back to
// constructingHost, and with neither available the answer is 0.
intptr_t HostCallback(vst2::AEffect* effect, int32_t opcode, int32_t, intptr_t value, void* ptr, float) {
    HostState* host = effect && effect->user ? static_cast<HostState*>(effect->user) : constructingHost;
    return host ? host->Answer(effect, opcode, value, ptr) : 0;
}

// The size includes the terminator, so longer text is cut to size - 1 characters. strncpy also
// pads short text with zeros, so the destination must really have room for all size bytes.
void CopyOut(void* ptr, const std::string& text, size_t size) {
    if (!ptr) return;
    char* out = static_cast<char*>(ptr);
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

}  // namespace

intptr_t HostState::Answer(vst2::AEffect* effect, int32_t opcode, intptr_t, void* ptr) {
    // This must happen before the lock is taken: the plug-in may call back into Answer from its
    // dispatcher, and std::mutex cannot be locked twice by one thread.
    if (opcode == vst2::audioMasterGetSampleRate && setsRateWhenAsked && effect) {
        effect->dispatcher(effect, vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    }
    std::lock_guard guard(lock_);
    // The range check keeps unknown opcodes out of the array; they are still answered below, just
    // not counted.
    if (opcode >= 0 && opcode < kCountedOpcodes) ++requests_[opcode];
    switch (opcode) {
        case vst2::audioMasterVersion: return version;
        case vst2::audioMasterGetVendorString: CopyOut(ptr, vendor, vst2::kVstMaxVendorStrLen); return 1;
        case vst2::audioMasterGetProductString: CopyOut(ptr, "zendrik-host", vst2::kVstMaxProductStrLen); return 1;
        case vst2::audioMasterGetVendorVersion: return 1;
        // The rate travels in an integer result, so a fraction is dropped: 44100.5 would be
        // answered as 44100.
        case vst2::audioMasterGetSampleRate: return static_cast<intptr_t>(sampleRate);
        case vst2::audioMasterGetBlockSize: return blockSize;
        case vst2::audioMasterWantMidi: return 1;
        case vst2::audioMasterGetTime:
            if (!tempo) return 0;
            // The plug-in receives a pointer to this member, not a copy, so the next time request
            // overwrites what an earlier one returned, and the pointer is good only as long as the
            // HostState.
            timeInfo_ = {};
            timeInfo_.samplePos = samplePosition;
            timeInfo_.sampleRate = sampleRate;
            timeInfo_.tempo = *tempo;
            timeInfo_.timeSigNumerator = 4;
            timeInfo_.timeSigDenominator = 4;
            timeInfo_.flags = vst2::kVstTempoValid;
            return reinterpret_cast<intptr_t>(&timeInfo_);
        default: return 0;
    }
}

int HostState::Count(int32_t opcode) const {
    std::lock_guard guard(lock_);
    // An opcode outside the counted range reads as 0, even if the plug-in did send it.
    return opcode >= 0 && opcode < kCountedOpcodes ? requests_[opcode] : 0;
}

void HostState::ForgetRequests() {
    std::lock_guard guard(lock_);
    std::fill(std::begin(requests_), std::end(requests_), 0);
}

PluginLibrary::PluginLibrary(const std::string& path) {
    if (!library_.Open(path)) throw HostError("cannot load " + path + ": " + library_.error());
    void* entry = library_.Find("VSTPluginMain");
    // Older VST 2 plug-ins export their entry as "main", so that name is tried second.
    if (!entry) entry = library_.Find("main");
    if (!entry) throw HostError(path + " has no VST 2 entry point (VSTPluginMain or main)");
    entry_ = reinterpret_cast<Entry>(entry);
}

vst2::AEffect* PluginLibrary::CallEntry(HostState& host) const {
    // Set only around the entry call, and per thread, so that plug-ins constructed on different
    // threads each reach their own host.
    constructingHost = &host;
    vst2::AEffect* effect = entry_(HostCallback);
    constructingHost = nullptr;
    // A wrong magic number means this is no usable AEffect; it is reported like a refusal, and
    // Create then returns null.
    if (effect && effect->magic != vst2::kEffectMagic) return nullptr;
    return effect;
}

std::unique_ptr<Instance> Instance::Create(const PluginLibrary& library, HostState& host) {
    vst2::AEffect* effect = library.CallEntry(host);
    if (!effect) return nullptr;
    // From here on the callback finds the host through this pointer on whichever thread it runs.
    // The host must therefore outlive the instance, and so must the library, whose code the
    // instance calls.
    effect->user = &host;
    return std::unique_ptr<Instance>(new Instance(effect));
}

// In VST 2, effClose makes the plug-in free its own AEffect, so the pointer is not deleted here
// and must not be used afterwards.
Instance::~Instance() { Dispatch(vst2::effClose); }

intptr_t Instance::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void Instance::Start(float sampleRate, int32_t blockSize) const {
    Dispatch(vst2::effOpen);
    // Rate and block size are sent while the plug-in is still suspended; effMainsChanged with
    // value 1 resumes it last, once both are known.
    Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(vst2::effSetBlockSize, 0, blockSize);
    Dispatch(vst2::effMainsChanged, 0, 1);
}

// Calls the plug-in's function directly, with null inputs and exactly two output pointers, so it
// suits only a plug-in that reads no inputs, writes at most two outputs and provides this call.
// Process handles other pin layouts.
void Instance::ProcessReplacing(float* left, float* right, int32_t frames) const {
    float* outputs[2] = {left, right};
    effect_->processReplacing(effect_, nullptr, outputs, frames);
}

// The plug-in adds to what the buffers already hold, and nothing is cleared here; the caller
// decides the starting content.
void Instance::ProcessAccumulating(float* left, float* right, int32_t frames) const {
    float* outputs[2] = {left, right};
    effect_->process(effect_, nullptr, outputs, frames);
}

void Instance::Process(float* left, float* right, int32_t frames) {
    const auto size = static_cast<size_t>(frames);
    inputs_.resize(static_cast<size_t>(std::max(effect_->numInputs, 0)));
    std::vector<float*> inputs;
    for (std::vector<float>& input : inputs_) {
        input.assign(size, 0.0f);  // a plug-in may have written into them
        inputs.push_back(input.data());
    }
    const int32_t pins = std::max(effect_->numOutputs, 0);
    // Six output pins need four spare buffers, while one or two need none. The spares give the
    // plug-in valid memory for outputs that nobody hears.
    spareOutputs_.resize(static_cast<size_t>(std::max(pins - 2, 0)));
    std::vector<float*> outputs = {left, right};
    for (std::vector<float>& spare : spareOutputs_) {
        spare.resize(size);
        outputs.push_back(spare.data());
    }
    // Cleared for the accumulating call, and for pins the plug-in leaves alone.
    for (float* output : outputs) std::fill(output, output + frames, 0.0f);
    // Both the flag and the pointer are required before the replacing call is used; otherwise the
    // accumulating one is tried.
    const bool replacing = (effect_->flags & vst2::effFlagsCanReplacing) && effect_->processReplacing;
    const vst2::ProcessProc process = replacing ? effect_->processReplacing : effect_->process;
    // The buffers were cleared above, so returning here leaves a silent block.
    if (pins == 0 || !process) return;
    process(effect_, inputs.data(), outputs.data(), frames);
    if (pins == 1) std::copy(left, left + frames, right);
}

std::vector<uint8_t> Instance::GetChunk() const {
    void* data = nullptr;
    // The plug-in stores the address of its own buffer in data and returns the size. The bytes are
    // copied out, so the result does not depend on how long that buffer lasts; no data gives an
    // empty vector.
    const intptr_t size = Dispatch(vst2::effGetChunk, 0, 0, &data);
    if (!data || size <= 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

// Taken by value because the dispatcher wants a non-const pointer; the copy lives until the call
// returns.
intptr_t Instance::SetChunk(std::vector<uint8_t> chunk) const {
    return Dispatch(vst2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data());
}

MidiEventList::MidiEventList(const std::vector<MidiMessage>& messages) {
    for (const MidiMessage& m : messages) {
        vst2::VstMidiEvent e{};
        e.type = vst2::kVstMidiType;
        e.byteSize = sizeof e;
        e.deltaFrames = m.deltaFrames;
        e.midiData[0] = static_cast<char>(m.status);
        e.midiData[1] = static_cast<char>(m.data1);
        e.midiData[2] = static_cast<char>(m.data2);
        // The order is kept as a flag and an index, not a pointer, because growing the vectors can
        // move their elements.
        order_.emplace_back(true, midi_.size());
        midi_.push_back(e);
    }
}

void MidiEventList::AddForeignEvent(int32_t type) {
    vst2::VstEvent e{};
    e.type = type;
    e.byteSize = sizeof e;
    std::memset(e.data, 0x90, sizeof e.data);  // looks like a note-on if misread
    order_.emplace_back(false, foreign_.size());
    foreign_.push_back(e);
}

// The list points into storage_, midi_ and foreign_, so it is valid only until the next get or
// AddForeignEvent, or until this object is destroyed.
vst2::VstEvents* MidiEventList::get() {
    // At least two slots are reserved because VstEvents itself declares two; five events get five
    // slots, and unused ones stay null.
    const size_t slots = order_.size() < 2 ? 2 : order_.size();
    storage_.assign(offsetof(vst2::VstEvents, events) + slots * sizeof(vst2::VstEvent*), 0);
    auto* list = reinterpret_cast<vst2::VstEvents*>(storage_.data());
    list->numEvents = static_cast<int32_t>(order_.size());
    vst2::VstEvent** slot = list->events;  // the list runs past the declared two entries
    for (size_t i = 0; i < order_.size(); ++i) {
        const auto [isMidi, at] = order_[i];
        slot[i] = isMidi ? reinterpret_cast<vst2::VstEvent*>(&midi_[at]) : &foreign_[at];
    }
    return list;
}

MidiSchedule::MidiSchedule(std::vector<TimedMidi> messages) : messages_(std::move(messages)) {
    // A stable sort keeps messages on the same frame in the order given, such as a note-off before
    // a note-on.
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const TimedMidi& a, const TimedMidi& b) { return a.frame < b.frame; });
}

// Blocks must be requested in ascending order, since next_ only moves forward. For a block at 512
// with 512 frames, a message at frame 700 gets delta 188, and one at 1024 waits for the next
// block. A message from before the block is delivered at delta 0.
std::vector<MidiMessage> MidiSchedule::Take(int64_t blockStart, int32_t frames) {
    std::vector<MidiMessage> block;
    for (; next_ < messages_.size() && messages_[next_].frame < blockStart + frames; ++next_) {
        const TimedMidi& m = messages_[next_];
        const auto delta = static_cast<int32_t>(std::max<int64_t>(m.frame - blockStart, 0));
        block.push_back({delta, m.status, m.data1, m.data2});
    }
    return block;
}

void RenderBlock(Instance& instance, const std::vector<MidiMessage>& messages, float* left, float* right,
                 int32_t frames) {
    if (!messages.empty()) {
        // The events go out before the audio call, so that the plug-in has them when it renders
        // this block; the list stays alive throughout the dispatch.
        MidiEventList list(messages);
        instance.Dispatch(vst2::effProcessEvents, 0, 0, list.get());
    }
    instance.Process(left, right, frames);
}

}  // namespace zhost
