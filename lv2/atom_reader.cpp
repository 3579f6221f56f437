// SPDX-License-Identifier: GPL-3.0-or-later
#include "lv2/atom_reader.h"

#include <cstring>

namespace zendrik::lv2 {

namespace {

// Copied out: an atom's body need not be aligned for its type.
template <class T>
bool ReadBody(const LV2_Atom& atom, double& value) noexcept {
    // A larger body is accepted, and only its first sizeof(T) bytes are read.
    if (atom.size < sizeof(T)) return false;
    T number;
    std::memcpy(&number, LV2_ATOM_BODY_CONST(&atom), sizeof number);
    // Whole numbers beyond 2^53 may be rounded here.
    value = static_cast<double>(number);
    return true;
}

}  // namespace

// An atom's size leaves out its own header, so it is compared with the object body alone.
LV2_URID ObjectType(const LV2_Atom_Object& object) noexcept {
    return object.atom.size >= sizeof(LV2_Atom_Object_Body) ? object.body.otype : 0;
}

const LV2_Atom* PropertyValue(const LV2_Atom_Object& object, LV2_URID key) noexcept {
    if (object.atom.size < sizeof(LV2_Atom_Object_Body)) return nullptr;
    const auto* body = reinterpret_cast<const uint8_t*>(&object.body);
    const size_t end = object.atom.size;
    // Testing at <= end first keeps the unsigned subtraction from wrapping. An object with one
    // float property has size 8 + 16 + 4 = 28: at starts at 8, and if the key differs it moves by
    // 20 padded to 24, giving 32, which ends the loop.
    for (size_t at = sizeof(LV2_Atom_Object_Body); at <= end && end - at >= sizeof(LV2_Atom_Property_Body);) {
        const auto& property = *reinterpret_cast<const LV2_Atom_Property_Body*>(body + at);
        if (property.value.size > end - at - sizeof(LV2_Atom_Property_Body)) return nullptr;
        if (property.key == key) return &property.value;
        at += lv2_atom_pad_size(static_cast<uint32_t>(sizeof(LV2_Atom_Property_Body) + property.value.size));
    }
    return nullptr;
}

// The type numbers are handed out by the host at run time, so they cannot be switch cases. For
// other types value is left alone.
bool ReadNumber(const LV2_Atom& atom, const NumberTypes& types, double& value) noexcept {
    if (atom.type == types.atomFloat) return ReadBody<float>(atom, value);
    if (atom.type == types.atomDouble) return ReadBody<double>(atom, value);
    if (atom.type == types.atomInt) return ReadBody<int32_t>(atom, value);
    if (atom.type == types.atomLong) return ReadBody<int64_t>(atom, value);
    return false;
}

}  // namespace zendrik::lv2
