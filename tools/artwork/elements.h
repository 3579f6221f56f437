// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the face that appear both in the background and in image
// lists (a button in its resting look on the face, lit in its list), drawn
// by one recipe each so that the two always match.
#pragma once

#include <string_view>

#include "fonts.h"
#include "paint.h"

namespace artwork {

namespace shade {
inline constexpr Rgb kPanel = zendrik::MakeRgb(0, 22, 24);      // the face's plate
inline constexpr Rgb kFace = zendrik::MakeRgb(0, 40, 42);       // a resting button
inline constexpr Rgb kEdge = zendrik::MakeRgb(0, 10, 12);       // shadows and gaps
inline constexpr Rgb kGhost = zendrik::MakeRgb(0, 30, 32);      // unlit segments and lamps
inline constexpr Rgb kCaption = zendrik::MakeRgb(0, 150, 150);  // captions on the plate
inline constexpr Rgb kKeyTop = zendrik::MakeRgb(150, 214, 214);
inline constexpr Rgb kKeyBottom = zendrik::MakeRgb(212, 246, 246);
}  // namespace shade

enum class Look { kResting, kLit };

void ModeButton(Canvas& canvas, Fonts& fonts, std::string_view label, Look look);   // 41 × 17
void PresetLabel(Canvas& canvas, Fonts& fonts, std::string_view label, Look look);  // 68 × 13
void PushButton(Canvas& canvas, Fonts& fonts, const Rect& rect, std::string_view label, bool pressed);
// 7 × 9; a digit of -1 shows every segment unlit.
void SevenSegmentDigit(Canvas& canvas, int digit);

enum class Lamp { kSelected, kHeld, kUnlit, kMidi };
void KeyLamp(Canvas& canvas, Lamp lamp);  // 7 × 15

}  // namespace artwork
