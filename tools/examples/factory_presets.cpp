// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/examples/factory_presets.h"

#include "tools/examples/demo_preset.h"
#include "tools/examples/drum_loop.h"
#include "tools/examples/record_edit.h"

namespace examples {

namespace {

// Not a place on any machine: the plug-in does not find it there and looks for
// drumloop.wav in the preset folder's waveloops folder, on Linux and Windows alike.
const char kLoopPath[] = "c:\\waveloops\\drumloop.wav";
constexpr int kParts = 16;

// The example loop, cut at its sixteenths, one bar at 120 BPM.
std::vector<uint8_t> OnTheLoop(std::vector<uint8_t> r, const std::string& name) {
    std::fill_n(r.begin() + rec::kWavePathAt, rec::kWavePathSize, uint8_t{0});
    std::copy(std::begin(kLoopPath), std::end(kLoopPath) - 1, r.begin() + rec::kWavePathAt);
    WriteAt<uint32_t>(r, rec::kSampleDataAt, 0);
    WriteAt<int32_t>(r, rec::kWaveLengthAt, kLoopFrames);
    for (int i = 0; i <= kParts; ++i) WriteAt<int32_t>(r, rec::MarkerAt(i), kLoopFrames * i / kParts);
    WriteAt<int32_t>(r, rec::kPartCountAt, kParts);
    WriteAt<int32_t>(r, rec::kBarsAt, 1);
    WriteAt<float>(r, rec::kTempoAt, 120.0f);
    Name(r, name);
    return r;
}

// Keys 36 to 51 each play one part, once a bar; keys 52 to 67 the same parts backwards.
std::vector<uint8_t> FingerDrums(std::vector<uint8_t> r) {
    for (int key = 0; key < 32; ++key) {
        ClearSteps(r, key);
        Note(r, key, 0, key % kParts + 1, 2.0f, key < kParts ? 1.0f : -1.0f);
    }
    return r;
}

// 37: every part backwards in its place; 38: the parts in reverse order; 39: both,
// the whole loop backwards.
std::vector<uint8_t> Reversed(std::vector<uint8_t> r) {
    for (int j = 0; j < kParts; ++j) {
        Note(r, 1, 2 * j, j + 1, 2.0f, -1.0f);
        Note(r, 2, 2 * j, kParts - j, 2.0f, 1.0f);
        Note(r, 3, 2 * j, kParts - j, 2.0f, -1.0f);
    }
    return r;
}

// 36: a half-time beat, the kick on beat 1 and the snare on beat 3 over the loop's
// own hats (part 3 an accented hat alone, part 2 a soft one); 37 and 38: the first
// and the second half of the loop at half speed, an octave down.
std::vector<uint8_t> HalfTime(std::vector<uint8_t> r) {
    for (int s = 0; s < kParts; ++s) {
        const int part = s == 0 ? 1 : s == 8 ? 5 : s % 2 == 0 ? 3 : 2;
        Note(r, 0, 2 * s, part, 2.0f, 1.0f);
    }
    for (const int key : {1, 2}) {
        ClearSteps(r, key);
        for (int j = 0; j < 8; ++j) Note(r, key, 4 * j, (key - 1) * 8 + j + 1, 4.0f, 0.5f);
    }
    return r;
}

// Short notes repeated: 36 each beat's first part four times, 37 a snare roll in
// 32nds, 38 a kick roll, 39 the first beat over and over.
std::vector<uint8_t> Stutters(std::vector<uint8_t> r) {
    for (int j = 0; j < kParts; ++j) {
        Note(r, 0, 2 * j, j / 4 * 4 + 1, 1.0f, 1.0f);
        Note(r, 3, 2 * j, j % 4 + 1, 2.0f, 1.0f);
    }
    for (int s = 0; s < rec::kSteps; ++s) {
        Note(r, 1, s, 5, 0.5f, 1.0f);
        Note(r, 2, s, 1, 1.0f, 1.0f);
    }
    return r;
}

// The loop in order, the read speed gliding along each note: 36 a little, 37
// more, 38 fully; 39 the first part held for a beat, scratched.
std::vector<uint8_t> Scratch(std::vector<uint8_t> r) {
    const float amounts[] = {0.3f, 0.7f, 1.0f};
    for (int key = 0; key < 3; ++key) WriteAt<float>(r, rec::ScratchAt(key), amounts[key]);
    ClearSteps(r, 3);
    for (int beat = 0; beat < 4; ++beat) Note(r, 3, 8 * beat, 1, 8.0f, 1.0f);
    WriteAt<float>(r, rec::ScratchAt(3), 1.0f);
    return r;
}

}  // namespace

std::vector<FactoryPreset> FactoryPresets(const std::vector<uint8_t>& record) {
    return {
        {"demo.preset", OnTheLoop(DemoPreset(record), "Zendrik demo")},
        {"finger-drums.preset", FingerDrums(OnTheLoop(record, "Finger drums"))},
        {"reversed.preset", Reversed(OnTheLoop(record, "Reversed parts"))},
        {"half-time.preset", HalfTime(OnTheLoop(record, "Half time"))},
        {"stutters.preset", Stutters(OnTheLoop(record, "Stutters"))},
        {"scratch.preset", Scratch(OnTheLoop(record, "Scratch"))},
    };
}

}  // namespace examples
