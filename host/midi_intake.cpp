// Turns the host's MIDI events into start, retrigger and stop requests on the
// keys' Voices. Audio thread: one pass over the list, no allocation, no calls out.
#include <algorithm>

#include "engine/shared_field.h"
#include "engine/voice_requests.h"
#include "host/my_plug.h"

namespace zendrik {

namespace {

constexpr int kLowestKeyNote = 36;
constexpr int kAllNotesOff = 123;
constexpr double kVelocityScale = 1.0 / 127.0;

void NoteOn(Voice& v, EffectProgram& record, int key, int velocity, int32_t delta) {
    const auto level = static_cast<float>(velocity * kVelocityScale);
    if (RequestedState(v) == kIdle) {
        v.noteCount = 1;
        RequestStart(v, level, delta);
    } else {
        ++v.noteCount;
        RequestRetrigger(v, level, delta);
    }
    SetBitsShared(record.keysDown, 1u << key);
}

void NoteOff(Voice& v, EffectProgram& record, int key, int32_t delta) {
    if (v.noteCount > 0) --v.noteCount;
    if (v.noteCount > 0) return;  // another note-on of this key is still held
    ClearBitsShared(record.keysDown, 1u << key);
    // A stray note-off leaves an idle Voice idle: its old position must not sound again.
    if (RequestedState(v) == kIdle) return;
    const int64_t release = int64_t{delta} - v.startOffset.load(std::memory_order_relaxed);
    RequestStop(v, static_cast<int32_t>(std::clamp<int64_t>(release, INT32_MIN, INT32_MAX)));
}

}  // namespace

int32_t MyPlug::processEvents(vst2::VstEvents* events) noexcept {
    EffectProgram& r = record();
    bool allNotesOff = false;
    vst2::VstEvent* const* list = events->events;  // numEvents entries, past the declared two
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const vst2::VstEvent* event = list[i];
        if (!event || event->type != vst2::kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
        const int status = static_cast<unsigned char>(midi->midiData[0]) & 0xF0;
        const int data1 = midi->midiData[1] & 0x7F;
        const int data2 = midi->midiData[2] & 0x7F;
        if (status == 0xB0) {
            allNotesOff = allNotesOff || data1 == kAllNotesOff;
            continue;
        }
        if (status != 0x90 && status != 0x80) continue;
        const int key = data1 - kLowestKeyNote;
        if (key < 0 || key >= kKeyCount) continue;
        SetBitsShared(r.refreshRequests, kRefreshKeyLamps);
        Voice& v = engine_->voice(key);
        if (status == 0x90 && data2 != 0) {
            NoteOn(v, r, key, data2, midi->deltaFrames);
        } else {
            NoteOff(v, r, key, midi->deltaFrames);
        }
    }
    if (allNotesOff) {
        for (int v = 0; v < kVoiceCount; ++v) {
            SilenceVoice(engine_->voice(v));
            engine_->voice(v).noteCount = 0;
        }
        StoreShared(r.keysDown, uint32_t{0});
        SetBitsShared(r.refreshRequests, kRefreshAllNotesOff);
    }
    if (LoadShared(r.refreshRequests) != 0) RequestUpdate();
    return 1;
}

}  // namespace zendrik
