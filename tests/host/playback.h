// SPDX-License-Identifier: GPL-3.0-or-later
// Drives an instance as a host's transport does: loop, patterns, MIDI at
// absolute frames, blocks of audio.
#pragma once

#include <functional>

#include "tests/host/test_host.h"
#include "tests/host/wav_fixture.h"

namespace zhost::testing {

using NoteEvent = TimedMidi;

inline NoteEvent On(int64_t frame, int note, int velocity = 127) {
    return {frame, 0x90, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)};
}
inline NoteEvent Off(int64_t frame, int note) { return {frame, 0x80, static_cast<uint8_t>(note), 0}; }

// One channel of a render, indexed by frame: the tests count frames in 64 bits,
// wider than a 32-bit build's vector index.
class Frames : public std::vector<float> {
public:
    using std::vector<float>::vector;
    float& operator[](int64_t frame) { return std::vector<float>::operator[](static_cast<size_t>(frame)); }
    const float& operator[](int64_t frame) const { return std::vector<float>::operator[](static_cast<size_t>(frame)); }
};

struct Stereo {
    Frames left, right;
};

// Renders `frames` frames in blocks; each event goes to the block that holds its frame.
inline Stereo Render(Instance& instance, int64_t frames, const std::vector<NoteEvent>& events, int32_t block = 512) {
    Stereo out{Frames(static_cast<size_t>(frames)), Frames(static_cast<size_t>(frames))};
    MidiSchedule schedule(events);
    for (int64_t start = 0; start < frames; start += block) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(block, frames - start));
        RenderBlock(instance, schedule.Take(start, n), out.left.data() + start, out.right.data() + start, n);
    }
    return out;
}

// Controller 123: every Voice idle at once, as between the cases of a test.
inline void AllNotesOff(Instance& instance) {
    MidiEventList list({{0, 0xB0, 123, 0}});
    instance.Dispatch(vst2::effProcessEvents, 0, 0, list.get());
}

// Sets a record through the chunk, as a host restoring a project does.
inline void EditRecord(Instance& instance, const std::function<void(std::vector<uint8_t>&)>& edit) {
    std::vector<uint8_t> chunk = instance.GetChunk();
    edit(chunk);
    ASSERT_EQ(instance.SetChunk(chunk), 1);
}

inline void LoadLoop(Instance& instance, const std::string& path,
                     const std::function<void(std::vector<uint8_t>&)>& edit = {}) {
    EditRecord(instance, [&](std::vector<uint8_t>& chunk) {
        WriteTextAt(chunk, kWavePathAt, kWavePathSize, path);
        if (edit) edit(chunk);
    });
}

// The frames at which sound begins after a silence of at least `gap` frames.
inline std::vector<size_t> Onsets(const std::vector<float>& heard, size_t gap) {
    std::vector<size_t> onsets;
    size_t quiet = gap;
    for (size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] != 0.0f && quiet >= gap) onsets.push_back(i);
        quiet = heard[i] == 0.0f ? quiet + 1 : 0;
    }
    return onsets;
}

}  // namespace zhost::testing
