// SPDX-License-Identifier: GPL-3.0-or-later
// The one way anything outside the engine's block loop asks a Voice to start,
// stop or fall silent: the MIDI intake (audio thread, between blocks) and the
// editor (user-interface thread, at any time).
//
// Memory order: a request writes its fields (level, offsets) with relaxed
// stores and its state last with a release store; the engine loads the state
// with acquire before it reads the fields, so an engine that sees a request
// also sees the fields written with it. A later request may overwrite the
// fields before the engine has served the first one: each field is whole, and
// the engine's own state changes are compare-and-swaps, so the newer request
// wins and none is half-read. On x86 a release store is a plain store, so the
// intake pays nothing for the editor's sake.
#pragma once

#include <cstdint>

#include "engine/voice.h"

namespace zendrik {

// [any] Plays from `startOffset` frames into the next block, at `level`.
void RequestStart(Voice& voice, float level, int32_t startOffset) noexcept;
// [any] As a start, over the sound of a Voice that already plays.
void RequestRetrigger(Voice& voice, float level, int32_t startOffset) noexcept;
// [any] Ends after `releaseOffset` more frames with the note-off fade.
void RequestStop(Voice& voice, int32_t releaseOffset) noexcept;
// [any] Idle at once, without a fade.
void SilenceVoice(Voice& voice) noexcept;
// [any] The state as the engine would read it.
VoiceState RequestedState(const Voice& voice) noexcept;

}  // namespace zendrik
