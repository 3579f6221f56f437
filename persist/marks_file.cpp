// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/marks_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/even_markers.h"
#include "engine/marker_cut.h"
#include "engine/numeric.h"
#include "engine/shared_field.h"
#include "persist/read_file.h"
#include "platform/atomic_file.h"

namespace zendrik {

namespace {

// 17 signed 32-bit markers, little-endian like the record whose bytes the chunk is.
static_assert(std::endian::native == std::endian::little);
// A shorter marks file is refused as a whole, never filled up.
constexpr size_t kMarksBytes = sizeof(int32_t) * kMarkerCount;

// The ending is added to the full name, so a.wav has its marks in a.wav.zdk.
std::string MarksPath(const EffectProgram& r) { return std::string(r.wavePath) + ".zdk"; }

}  // namespace

bool LoadMarksFile(BeatEngine& engine, DisplayTexts& texts) {
    EffectProgram& r = engine.record();
    if (!NamesWaveFile(r.wavePath)) return false;
    texts.marksName = "default";
    // The even markers and their label go in before the file is tried, so each later return of
    // false leaves a usable set behind.
    SetEvenMarkers(r);
    const auto bytes = ReadFileStart(MarksPath(r), kMarksBytes);
    if (!bytes || bytes->size() < kMarksBytes) return false;
    int32_t values[kMarkerCount];
    std::memcpy(values, bytes->data(), kMarksBytes);
    const int32_t length = LoadShared(r.waveLength);
    // A marker equal to the length is allowed, as it stands for the end of the wave. One value
    // outside 0 to length rejects the whole file.
    if (std::any_of(std::begin(values), std::end(values), [&](int32_t v) { return v < 0 || v > length; })) {
        return false;
    }
    // A file saved for fewer parts cuts the rest of the wave for the part count in use.
    const int32_t n = ClampParts(LoadShared(r.partCount));
    // This works on the local copy, so a cut that fails leaves the even markers in the record.
    if (!CutWave(values, n, n, length)) return false;
    StoreSharedArray(r.markers, values);
    texts.marksName = "from File";
    return true;
}

void SaveMarksFile(BeatEngine& engine, DisplayTexts& texts) {
    const EffectProgram& r = engine.record();
    if (!NamesWaveFile(r.wavePath)) return;
    const int32_t n = ClampParts(LoadShared(r.partCount));
    int32_t values[kMarkerCount];
    // Entries beyond the part count are written as the wave length: with 8 parts, entries 0 to 8
    // are markers and 9 to 16 hold the length, which passes the range check on loading.
    for (int32_t i = 0; i < kMarkerCount; ++i) values[i] = LoadShared(i <= n ? r.markers[i] : r.waveLength);
    if (!platform::WriteFileAtomically(MarksPath(r), values, kMarksBytes)) return;
    texts.marksName = "Saved to Wavepath";
}

}  // namespace zendrik
