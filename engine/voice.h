// SPDX-License-Identifier: GPL-3.0-or-later
// The playback state of one key (Voices 0 to 31) or of the editor's preview (Voice 32).
#pragma once

#include <atomic>
#include <cstdint>

namespace zendrik {

inline constexpr int kVoiceCount = 33;
inline constexpr int kKeyCount = 32;
inline constexpr int kPreviewVoice = 32;
// Note events a Voice keeps for one block after the request the engine has not served yet.
inline constexpr int kLaterNotes = 8;

enum VoiceState : int8_t {
    kIdle = 0,
    kStart = 1,
    kRetrigger = 2,
    kPlaying = 3,
    kStop = 4,
    kFading = 5,
};

enum VoicePhase : int8_t {
    kWait = 0,
    kBegin = 1,
    kHold = 3,
    kNoteSetup = 6,
    kNoteEnd = 7,
    kRamp = 8,
};

// A note-on or note-off that came while its Voice's request still waited for
// the block: the engine serves it after that request, at its own frame.
struct LaterNote {
    int32_t frame;
    float level;  // a note-on's level
    bool on;
};

struct Voice {
    // Requests: written by the MIDI intake and by the editor (state last), read by the engine.
    std::atomic<float> level{0.0f};
    std::atomic<int32_t> startOffset{0};
    std::atomic<int32_t> releaseOffset{0};
    std::atomic<int8_t> state{kIdle};
    // Published by the renderer for the editor's playhead: the step whose note
    // sounds last began, -1 before the first. Relaxed: a lone value, late by a block at most.
    std::atomic<int8_t> soundingStep{-1};

    // The engine's and renderer's own fields, touched only on the audio thread.
    int8_t phase = kWait;
    int8_t laterCount = 0;  // of `later`; beside the state, since every block reads it
    float speedDelta = 0.0f;
    int8_t stepIndex = 0;
    int8_t gridHalf = 0;
    int64_t readPos = 0;  // frames from the loop's first sample
    float readFrac = 0.0f;
    float speed = 0.0f;
    float env = 0.0f;
    float envStep = 0.0f;
    float fadeStep = 0.0f;
    float gain = 0.0f;
    int64_t tailPos = 0;
    float tailFrac = 0.0f;
    float tailSpeed = 0.0f;
    float tailLevel = 0.0f;
    float tailStep = 0.0f;
    int32_t holdCount = 0;
    int32_t waitCount = 0;
    int32_t tailCount = 0;
    int32_t attackCount = 0;
    int32_t fadeCount = 0;
    int32_t noteCount = 0;  // note-ons of the key not yet ended; MIDI intake only
    // The block's later notes, in their order: written by the MIDI intake, served and cleared by the engine.
    LaterNote later[kLaterNotes] = {};
};

}  // namespace zendrik
