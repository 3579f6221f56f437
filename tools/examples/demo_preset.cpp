// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/examples/demo_preset.h"

#include "tools/examples/record_edit.h"

namespace examples {

namespace {

constexpr int kReversedKey = 1;  // MIDI note 37
constexpr int kPitchedKey = 2;   // 38
constexpr int kStutterKey = 3;   // 39
constexpr int kSwungKey = 4;     // 40

// How far a swung offbeat sixteenth moves back from the grid step after its
// place, in 1/240 of a part: with the full groove amount a step is 120, so -40
// lands it a third of a sixteenth late, the triplet swing.
constexpr int8_t kSwingOffset = -40;

// The last beat backwards: its four parts in reverse order, each played from its end.
void Reversed(std::vector<uint8_t>& r) {
    for (int j = 0; j < 4; ++j) Note(r, kReversedKey, 24 + 2 * j, 16 - j, 2.0f, -1.0f);
}

// Kicks an octave down, snares a fourth down: slower reads that stay inside their parts.
void Pitched(std::vector<uint8_t>& r) {
    for (const int part : {1, 9}) Note(r, kPitchedKey, 2 * (part - 1), part, 2.0f, 0.5f);
    for (const int part : {5, 13}) Note(r, kPitchedKey, 2 * (part - 1), part, 2.0f, 0.75f);
}

// Beat 3 repeats its kick four times; beat 4 repeats its snare four times, each cut to half.
void Stutter(std::vector<uint8_t>& r) {
    for (int j = 0; j < 4; ++j) {
        Note(r, kStutterKey, 16 + 2 * j, 9, 2.0f, 1.0f);
        Note(r, kStutterKey, 24 + 2 * j, 13, 1.0f, 1.0f);
    }
}

// On-beat sixteenths stay on their even steps; offbeat ones move to the odd step
// after, which the groove pulls back to the swung place. Only this pattern uses
// those odd steps, so the groove leaves every other key as it is.
void Swung(std::vector<uint8_t>& r) {
    ClearSteps(r, kSwungKey);
    for (int j = 0; j < 16; ++j) {
        const bool offbeat = j % 2 == 1;
        Note(r, kSwungKey, offbeat ? 2 * j + 1 : 2 * j, j + 1, offbeat ? 1.0f : 2.0f, 1.0f);
    }
    for (int entry = 3; entry < 64; entry += 4) WriteAt<int8_t>(r, rec::kGrooveOffsetsAt + entry, kSwingOffset);
    WriteAt<float>(r, rec::kGrooveAmountAt, 1.0f);
    WriteAt<int32_t>(r, rec::kGrooveIndexAt, rec::kGrooveFromFile);
}

}  // namespace

std::vector<uint8_t> DemoPreset(std::vector<uint8_t> record) {
    Name(record, "Zendrik demo");
    Reversed(record);
    Pitched(record);
    Stutter(record);
    Swung(record);
    return record;
}

}  // namespace examples
