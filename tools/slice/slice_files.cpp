// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/slice_files.h"

#include <cstring>

namespace zslice {

namespace {

// The array type of five admits a four-letter literal with its closing zero; only the four letters
// are written.
void Append(std::vector<uint8_t>& out, const char (&id)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The size field holds the body's length without the pad byte: a 3-byte body is stored with size 3
// but takes 4 bytes.
void AppendChunk(std::vector<uint8_t>& out, const char (&id)[5], const uint8_t* body, size_t size) {
    Append(out, id);
    AppendLe32(out, static_cast<uint32_t>(size));
    for (size_t i = 0; i < size; ++i) out.push_back(body[i]);
    if (size % 2 == 1) out.push_back(0);  // chunks start at even offsets
}

}  // namespace

// Takes frames from `from` up to but not including `to`; both must lie within the loop, with
// `from` no greater than `to`.
std::vector<uint8_t> SliceWavBytes(const LoopFile& loop, int32_t from, int32_t to) {
    const auto frameBytes = static_cast<size_t>(loop.layout.blockAlign);
    std::vector<uint8_t> out;
    out.reserve(44 + loop.format.size() + static_cast<size_t>(to - from) * frameBytes);
    Append(out, "RIFF");
    AppendLe32(out, 0);  // filled in below
    Append(out, "WAVE");
    AppendChunk(out, "fmt ", loop.format.data(), loop.format.size());
    AppendChunk(out, "data", loop.data.data() + static_cast<size_t>(from) * frameBytes,
                static_cast<size_t>(to - from) * frameBytes);
    // Known only once both chunks and their padding are in place. A 16-byte format and 400 data
    // bytes make 444 bytes in all, so 436 is stored.
    const auto riffSize = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, sizeof riffSize);
    return out;
}

}  // namespace zslice
