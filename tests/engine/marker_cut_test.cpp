// SPDX-License-Identifier: GPL-3.0-or-later
// Markers kept a cut of the wave: what stays, what is cut anew, and that any
// markers at all come out a cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "engine/marker_cut.h"

namespace zendrik {
namespace {

constexpr int32_t kLength = 1600;

using Markers = std::vector<int32_t>;

// Marker i at i × length / parts for i up to parts, then `rest`.
Markers Even(int parts, int32_t length, int32_t rest) {
    Markers m(kMarkerCount, rest);
    for (int i = 0; i <= parts; ++i) m[i] = static_cast<int32_t>(int64_t{i} * length / parts);
    return m;
}

bool IsCut(const int32_t (&m)[kMarkerCount], int parts, int32_t length) {
    if (m[0] < 0 || m[parts] > length) return false;
    for (int i = 1; i <= parts; ++i) {
        if (m[i] <= m[i - 1]) return false;
    }
    return true;
}

// The 16-part cut with markers 0..8 spread evenly again over the whole wave, as
// RESET leaves it at 8 parts.
Markers ResetAtEight() {
    Markers m = Even(16, kLength, 0);
    const Markers eight = Even(8, kLength, 0);
    std::copy(eight.begin(), eight.begin() + 9, m.begin());
    return m;
}

Markers WithLast(Markers m, int i, int32_t at) {
    m[i] = at;
    return m;
}

struct CutCase {
    const char* what;
    Markers before;
    int keptParts;
    int parts;
    Markers after;
    bool keptTheCut;
};

class CutWaveTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutWaveTest, KeepsWhatCutsInOrderAndCutsTheRestEvenly) {
    const CutCase& c = GetParam();
    int32_t m[kMarkerCount];
    std::copy(c.before.begin(), c.before.end(), m);
    EXPECT_EQ(CutWave(m, c.keptParts, c.parts, kLength), c.keptTheCut);
    EXPECT_EQ(Markers(m, m + kMarkerCount), c.after);
}

const Markers kSixteen = Even(16, kLength, 0);
const Markers kEightTrimmed = WithLast(Even(8, 1200, kLength), 8, 1200);

INSTANTIATE_TEST_SUITE_P(
    Cases, CutWaveTest,
    ::testing::Values(
        CutCase{"fewer parts keep every marker", kSixteen, 16, 8, kSixteen, true},
        CutCase{"an 8-part detour keeps the 16-part cut", kSixteen, 8, 16, kSixteen, true},
        // After RESET at 8 parts marker 8 ends the wave: nothing is left for parts 9..12.
        CutCase{"nothing left: spread as RESET spreads", ResetAtEight(), 8, 12,
                [] {
                    Markers m = Even(12, kLength, 0);
                    const Markers r = ResetAtEight();
                    std::copy(r.begin() + 13, r.end(), m.begin() + 13);
                    return m;
                }(),
                false},
        // Markers 9..16 all at the wave's end, as a marks file of 8 parts holds them.
        CutCase{"the new parts share what the wave has left",
                kEightTrimmed,
                8,
                12,
                {0, 150, 300, 450, 600, 750, 900, 1050, 1200, 1300, 1400, 1500, 1600, 1600, 1600, 1600, 1600},
                true},
        // Marker 9 still fits after marker 8, marker 10 does not: all the new parts are cut anew.
        CutCase{"a run in order only part of the way is cut anew",
                WithLast(kEightTrimmed, 9, 1250),
                8,
                11,
                {0, 150, 300, 450, 600, 750, 900, 1050, 1200, 1333, 1466, 1600, 1600, 1600, 1600, 1600, 1600},
                true},
        // Two frames left for four parts: no cut fits after marker 8.
        CutCase{"less than a frame a part left", WithLast(kEightTrimmed, 8, kLength - 2), 8, 12,
                Even(12, kLength, kLength), false},
        // Markers that a shorter wave put on one frame: those before stay, the rest is cut anew.
        CutCase{"markers on one frame",
                {0, 10, 10, 10, 400, 800, 1600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                6,
                6,
                {0, 10, 328, 646, 964, 1282, 1600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                true},
        CutCase{"a marker beyond the wave", WithLast(kSixteen, 16, kLength + 1), 16, 16,
                WithLast(kSixteen, 16, kLength), true},
        CutCase{"a first marker outside the wave", WithLast(kSixteen, 0, -5), 16, 16, Even(16, kLength, 0), false}),
    [](const ::testing::TestParamInfo<CutCase>& param) {
        std::string name = param.param.what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Whatever the markers hold, the result is a cut, and markers that were one stay.
TEST(CutWave, AnyMarkersComeOutACutAndACutStays) {
    std::mt19937 random(21);
    for (int round = 0; round < 20000; ++round) {
        const int32_t length = std::uniform_int_distribution<int32_t>(kMaxParts, 4000)(random);
        std::uniform_int_distribution<int32_t> place(-10, length + 10);
        int32_t m[kMarkerCount];
        for (int32_t& v : m) v = place(random);
        if (round % 2 == 0) std::sort(m, m + kMarkerCount);  // often a cut already, or nearly
        const int parts = std::uniform_int_distribution<int>(kMinParts, kMaxParts)(random);
        const int kept = std::uniform_int_distribution<int>(0, kMaxParts)(random);
        int32_t before[kMarkerCount];
        std::copy(m, m + kMarkerCount, before);
        CutWave(m, kept, parts, length);
        ASSERT_TRUE(IsCut(m, parts, length)) << round;
        if (IsCut(before, parts, length)) {
            ASSERT_TRUE(std::equal(m, m + kMarkerCount, before)) << round;
        }
        ASSERT_TRUE(std::equal(m + parts + 1, m + kMarkerCount, before + parts + 1)) << round;
    }
}

}  // namespace
}  // namespace zendrik
