// SPDX-License-Identifier: GPL-3.0-or-later
// What the slicer's tests share: running the built tool as a user does, and
// reading back what it wrote.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/slice/loop_writer.h"

namespace zslice::testing {

using zrender::testing::Outcome;
using zrender::testing::ReadBytes;
using zrender::testing::ReadText;
using zrender::testing::ScratchFolder;
using zrender::testing::WriteBytes;

inline Outcome RunSlice(const std::vector<std::string>& arguments) {
    return zrender::testing::RunProgram(ZENDRIK_SLICE_PATH, arguments);
}

inline std::vector<int32_t> Int32s(const std::vector<uint8_t>& bytes, size_t at, size_t count) {
    std::vector<int32_t> values(count);
    if (bytes.size() >= at + 4 * count) std::memcpy(values.data(), bytes.data() + at, 4 * count);
    return values;
}

inline std::vector<int32_t> MarksFile(const std::string& loop) {
    const std::vector<uint8_t> bytes = ReadBytes(loop + ".zdk");
    return bytes.size() == 68 ? Int32s(bytes, 0, 17) : std::vector<int32_t>{};
}

// The markers in use: up to the first at the wave's end.
inline std::vector<int32_t> PartStarts(const std::vector<int32_t>& marks, int32_t frames) {
    std::vector<int32_t> starts;
    for (const int32_t m : marks) {
        if (m == frames) break;
        starts.push_back(m);
    }
    return starts;
}

}  // namespace zslice::testing
