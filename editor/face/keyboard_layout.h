// SPDX-License-Identifier: GPL-3.0-or-later
// The drawn keyboard of the pattern chooser: 32 keys in an arc, each with its
// own hit rectangle, in the order they are tested (the black keys, which lie
// over the white ones, first). Chooser coordinates.
#pragma once

#include <array>

#include "editor/kit/geometry.h"

namespace zendrik::keyboard {

struct KeyEntry {
    int key;   // 0..31, MIDI note 36 + key
    Rect hit;  // a point is on the key when strictly inside
};

inline constexpr int kBlackKeys = 13;

inline constexpr std::array<KeyEntry, 32> kKeys{{
    {1, {14, 46, 25, 73}},     {3, {35, 39, 45, 66}},     {6, {76, 22, 87, 56}},     {8, {97, 12, 108, 51}},
    {10, {118, 7, 128, 49}},   {13, {159, 2, 169, 48}},   {15, {179, 0, 190, 49}},   {18, {221, 0, 231, 56}},
    {20, {241, 4, 252, 60}},   {22, {262, 5, 272, 64}},   {25, {303, 12, 314, 76}},  {27, {324, 18, 334, 78}},
    {30, {365, 32, 376, 61}},  {0, {0, 57, 19, 100}},     {2, {20, 46, 40, 94}},     {4, {40, 36, 61, 89}},
    {5, {61, 28, 82, 83}},     {7, {82, 19, 102, 80}},    {9, {102, 12, 123, 76}},   {11, {123, 6, 143, 72}},
    {12, {143, 3, 164, 72}},   {14, {164, 0, 185, 73}},   {16, {185, 0, 205, 75}},   {17, {205, 0, 226, 79}},
    {19, {226, 3, 246, 84}},   {21, {246, 5, 267, 89}},   {23, {267, 7, 288, 92}},   {24, {288, 10, 308, 97}},
    {26, {308, 15, 329, 103}}, {28, {329, 21, 350, 104}}, {29, {350, 27, 370, 100}}, {31, {370, 37, 389, 92}},
}};

constexpr bool IsBlack(int testOrder) { return testOrder < kBlackKeys; }

constexpr bool StrictlyInside(const Rect& r, Point p) {
    return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom;
}

// The lamp's top-left: 2 right of and 19 above a black key's bottom-left corner,
// 7 right of and 23 above a white key's.
constexpr Point LampAt(int testOrder) {
    const Rect& r = kKeys[testOrder].hit;
    return IsBlack(testOrder) ? Point{r.left + 2, r.bottom - 19} : Point{r.left + 7, r.bottom - 23};
}

}  // namespace zendrik::keyboard
