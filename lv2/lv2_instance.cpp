/*
 * Turns an LV2 host's block calls into work for the sound engine. The host sets the port pointers
 * first; each block then clears both outputs, takes in its events and lets the engine add its
 * sound. MIDI atoms pass through one intake in sequence order, while time position objects update
 * a stored tempo that HostTempo hands out on request. Without both audio buffers a block does
 * nothing, but without an event port it still renders.
 */
#include "lv2/lv2_instance.h"

#include <cmath>
#include <cstring>

#include "engine/midi_intake.h"
#include "lv2/atom_reader.h"
#include "persist/program_chunk.h"
#include "platform/floating_point.h"

namespace zendrik::lv2 {

namespace {

// The host passes these numbers to ConnectPort, so they must agree with the port indices in the
// bundle's Turtle description.
enum Port : uint32_t { kEventsPort = 0, kLeftPort = 1, kRightPort = 2 };

}  // namespace

Lv2Instance::Lv2Instance(double sampleRate, const LV2_URID_Map& map)
    : sampleRate_(static_cast<float>(sampleRate)),
      uris_(map),
      record_(std::make_unique<EffectProgram>()),
      engine_(std::make_unique<BeatEngine>(*record_, static_cast<EngineHost&>(*this))) {}

Lv2Instance::~Lv2Instance() = default;

// Only the pointer is kept, so the host's buffer must stay valid while blocks run. Unknown ports
// are ignored.
void Lv2Instance::ConnectPort(uint32_t port, void* data) noexcept {
    switch (port) {
        case kEventsPort: events_ = static_cast<const LV2_Atom_Sequence*>(data); break;
        case kLeftPort: left_ = static_cast<float*>(data); break;
        case kRightPort: right_ = static_cast<float*>(data); break;
        default: break;
    }
}

void Lv2Instance::Run(uint32_t frames) noexcept {
    if (!left_ || !right_) return;
    std::memset(left_, 0, sizeof(float) * frames);
    std::memset(right_, 0, sizeof(float) * frames);
    // Events go in before Process so that they count for this same block.
    TakeEvents(frames);
    platform::ScopedDenormalsOff denormals;
    engine_->Process(left_, right_, static_cast<int32_t>(frames));
}

void Lv2Instance::TakeEvents(uint32_t frames) noexcept {
    if (!events_) return;
    MidiIntake intake(*engine_, static_cast<EngineHost&>(*this));
    ForEachEventInside(*events_, [&](const LV2_Atom_Event& event) {
        const LV2_Atom& body = event.body;
        if (body.type == uris_.midiEvent && body.size >= 1) {
            const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&body));
            // Some messages are shorter than three bytes, a program change having two; missing
            // data bytes are taken as 0.
            const uint8_t data1 = body.size > 1 ? bytes[1] : 0;
            const uint8_t data2 = body.size > 2 ? bytes[2] : 0;
            const int64_t at = event.time.frames;
            // Clamped in 64 bits before the cast narrows it: in a block of 256 frames, -5 becomes
            // 0 and 300 becomes 256.
            intake.Take(bytes[0], data1, data2, static_cast<int32_t>(at < 0 ? 0 : (at > frames ? frames : at)));
        } else if (body.type == uris_.object || body.type == uris_.blank) {
            // Blank is the older type for an object and has the same layout, so both are read
            // alike.
            const auto& object = reinterpret_cast<const LV2_Atom_Object&>(body);
            if (ObjectType(object) == uris_.timePosition) TakePosition(object);
        }
    });
    intake.Finish();
}

void Lv2Instance::TakePosition(const LV2_Atom_Object& position) noexcept {
    const LV2_Atom* bpm = PropertyValue(position, uris_.beatsPerMinute);
    const NumberTypes numbers{uris_.atomFloat, uris_.atomDouble, uris_.atomInt, uris_.atomLong};
    double value = 0.0;
    // A position without a readable tempo leaves the last one standing. Relaxed order is enough
    // because the number stands alone, with no other data published through it.
    if (bpm && ReadNumber(*bpm, numbers, value)) hostTempo_.store(value, std::memory_order_relaxed);
}

bool Lv2Instance::HostTempo(double& bpm) noexcept {
    const double tempo = hostTempo_.load(std::memory_order_relaxed);
    // Zero marks "no tempo yet", so a host that sends 0 is treated as having sent none.
    if (tempo == 0.0) return false;
    bpm = tempo;
    return true;
}

bool Lv2Instance::LoadChunk(const void* data, int32_t byteSize) {
    const bool loaded = SetChunk(*engine_, displayTexts_, fixedWave_, data, byteSize);
    if (loaded) RequestUpdate();
    return loaded;
}

}  // namespace zendrik::lv2
