// SPDX-License-Identifier: GPL-3.0-or-later
// [audio] Reading the host's atoms without trusting their sizes: an event, a
// property or a value whose size runs past what holds it is not read, nor is
// anything after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/urid/urid.h>

namespace zendrik::lv2 {

// Calls visit(event) for each event of the sequence that lies wholly inside it.
template <class Visit>
void ForEachEventInside(const LV2_Atom_Sequence& sequence, Visit&& visit) noexcept {
    const auto* body = reinterpret_cast<const uint8_t*>(&sequence.body);
    const size_t end = sequence.atom.size;
    for (size_t at = sizeof(LV2_Atom_Sequence_Body); at <= end && end - at >= sizeof(LV2_Atom_Event);) {
        const auto& event = *reinterpret_cast<const LV2_Atom_Event*>(body + at);
        if (event.body.size > end - at - sizeof(LV2_Atom_Event)) return;
        visit(event);
        at += lv2_atom_pad_size(static_cast<uint32_t>(sizeof(LV2_Atom_Event) + event.body.size));
    }
}

// The object's type, or 0 when the atom is too small to hold an object's body.
LV2_URID ObjectType(const LV2_Atom_Object& object) noexcept;

// The value of `key` in an object whose atom lies wholly inside its buffer;
// null when no property of that key lies wholly inside the object.
const LV2_Atom* PropertyValue(const LV2_Atom_Object& object, LV2_URID key) noexcept;

// The number a numeric atom holds, when its body is big enough for its type.
struct NumberTypes {
    LV2_URID atomFloat, atomDouble, atomInt, atomLong;
};
bool ReadNumber(const LV2_Atom& atom, const NumberTypes& types, double& value) noexcept;

}  // namespace zendrik::lv2
