// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/midi_intake.h"

#include <algorithm>

#include "engine/shared_field.h"
#include "engine/voice_requests.h"

namespace zendrik {

namespace {

constexpr int kLowestKeyNote = 36;
constexpr int kAllNotesOff = 123;
constexpr double kVelocityScale = 1.0 / 127.0;

// A start, retrigger or stop that the engine has not served yet: it came in this block.
bool Waiting(VoiceState state) { return state == kStart || state == kRetrigger || state == kStop; }

// A full list keeps its newest note last, so the Voice ends as the key does.
void AddLater(Voice& v, LaterNote note) {
    const int at = v.laterCount < kLaterNotes ? v.laterCount++ : kLaterNotes - 1;
    v.later[at] = note;
}

void NoteOn(Voice& v, EffectProgram& record, int key, int velocity, int32_t delta) {
    const auto level = static_cast<float>(velocity * kVelocityScale);
    const VoiceState state = RequestedState(v);
    if (state == kIdle) {
        v.noteCount = 1;
        RequestStart(v, level, delta);
    } else {
        ++v.noteCount;
        if (Waiting(state)) {
            AddLater(v, {delta, level, true});  // the waiting request sounds first
        } else {
            RequestRetrigger(v, level, delta);
        }
    }
    SetBitsShared(record.keysDown, 1u << key);
}

void NoteOff(Voice& v, EffectProgram& record, int key, int32_t delta) {
    if (v.noteCount > 0) --v.noteCount;
    if (v.noteCount > 0) return;  // another note-on of this key is still held
    ClearBitsShared(record.keysDown, 1u << key);
    // A stray note-off leaves an idle Voice idle: its old position must not sound again.
    const VoiceState state = RequestedState(v);
    if (state == kIdle) return;
    if (v.laterCount > 0 || state == kStart || state == kRetrigger) {
        // The note this off ends has not started yet: it starts first and is released here.
        LaterNote& last = v.later[v.laterCount > 0 ? v.laterCount - 1 : 0];
        if (v.laterCount > 0 && !last.on) {
            last.frame = delta;  // a second off of the same release: the newer wins
        } else {
            AddLater(v, {delta, 0.0f, false});
        }
        return;
    }
    const int64_t release = int64_t{delta} - v.startOffset.load(std::memory_order_relaxed);
    RequestStop(v, static_cast<int32_t>(std::clamp<int64_t>(release, INT32_MIN, INT32_MAX)));
}

}  // namespace

void MidiIntake::Take(uint8_t status, uint8_t data1, uint8_t data2, int32_t deltaFrames) noexcept {
    const int kind = status & 0xF0;
    const int number = data1 & 0x7F;
    const int value = data2 & 0x7F;
    if (kind == 0xB0) {
        allNotesOff_ = allNotesOff_ || number == kAllNotesOff;
        return;
    }
    if (kind != 0x90 && kind != 0x80) return;
    const int key = number - kLowestKeyNote;
    // Notes 36 to 67 are keys 0 to 31; the check must precede the use of key as Voice index and
    // bit number.
    if (key < 0 || key >= kKeyCount) return;
    EffectProgram& record = engine_.record();
    SetBitsShared(record.refreshRequests, kRefreshKeyLamps);
    Voice& v = engine_.voice(key);
    // In MIDI, a note-on with velocity 0 is a note-off.
    if (kind == 0x90 && value != 0) {
        NoteOn(v, record, key, value, deltaFrames);
    } else {
        NoteOff(v, record, key, deltaFrames);
    }
}

void MidiIntake::Finish() noexcept {
    EffectProgram& record = engine_.record();
    if (allNotesOff_) {
        for (int v = 0; v < kVoiceCount; ++v) {
            SilenceVoice(engine_.voice(v));
            engine_.voice(v).noteCount = 0;
            engine_.voice(v).laterCount = 0;
        }
        StoreShared(record.keysDown, uint32_t{0});
        SetBitsShared(record.refreshRequests, kRefreshAllNotesOff);
        allNotesOff_ = false;
    }
    if (LoadShared(record.refreshRequests) != 0) host_.RequestUpdate();
}

}  // namespace zendrik
