// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/slice/drum_kits.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace zcheck {

namespace {

// Turns installed drum recordings into float samples: libsndfile decodes a file, ReadSound splits
// it into left and right, and Onset marks where the sound starts. LoadKits walks the kKits table
// and decodes the kits whose folders exist, while LmmsLoops returns only paths and leaves the
// decoding to its caller. The file names in a kKits row must stand in the order of Piece, since
// LoadKits stores by index and Kit::Get looks up by the same index.
const char kHydrogen[] = "/usr/share/hydrogen/data/drumkits/";
const char kLmmsBeats[] = "/usr/share/lmms/samples/beats/";

struct KitFiles {
    const char* folder;
    const char* files[kPieces];  // kick, snare, closed hat, open hat, crash, tom; "" where the kit has none
};

// Kits of different kinds: acoustic, layered acoustic, electronic, breakbeat.
const KitFiles kKits[] = {
    {"Millo-Drums_v.1", {"bd1.flac", "snare1.flac", "closehihat3.flac", "openhat2.flac", "crash.flac", "tom1_1.flac"}},
    {"ColomboAcousticDrumkit",
     {"bassdrum-4mics-br-stereo-normal3.flac", "snare-opaque-normal-mic-normal_shot2.flac", "hihat-closed-1.flac",
      "hihat-open-1.flac", "crash16i__crash1.flac", "tom-mid-1.flac"}},
    {"ForzeeStereo",
     {"Kick-3.wav", "Snare-3.wav", "HiHatClosed-3.wav", "HiHatOpen-2.wav", "Crash18-2.wav", "TomMid-3.wav"}},
    {"Millo_MultiLayered3", {"bd_01.flac", "sd_01.flac", "hh_01.flac", "ho_01.flac", "cc_01.flac", "t1_01.flac"}},
    {"VariBreaks",
     {"VP Kick 1.flac", "VP Snare 1.flac", "VP Hat 1 Cl.flac", "VP Hat 1 Op.flac", "", "VP Tom Mid.flac"}},
    {"HardElectro1", {"PowR_BD_1.flac", "PowR_SN_1.flac", "Hard_CHH_01.flac", "Hard_Hse_OHH_1.flac", "", ""}},
};

// Where the sound begins: the first frame above 1 % of its peak.
int32_t Onset(const Sound& s) {
    float peak = 0.0f;
    for (size_t i = 0; i < s.left.size(); ++i) peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    for (size_t i = 0; i < s.left.size(); ++i) {
        // The threshold is relative, so quiet recordings work too: a peak of 0.5 puts it at 0.005.
        // In a silent file nothing exceeds 0, and the onset falls back to 0.
        if (std::max(std::fabs(s.left[i]), std::fabs(s.right[i])) > 0.01f * peak) return static_cast<int32_t>(i);
    }
    return 0;
}

}  // namespace

Sound ReadSound(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read " + path);
    std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    Sound s;
    s.rate = info.samplerate;
    // Goes by the frames actually read, which can be fewer than the header announced. Mono is
    // copied to both sides, and channels past the second are dropped.
    for (sf_count_t f = 0; f < read; ++f) {
        const float* frame = &frames[static_cast<size_t>(f * info.channels)];
        s.left.push_back(frame[0]);
        s.right.push_back(info.channels > 1 ? frame[1] : frame[0]);
    }
    s.onset = Onset(s);
    return s;
}

std::vector<Kit> LoadKits() {
    std::vector<Kit> kits;
    for (const KitFiles& files : kKits) {
        const std::string folder = std::string(kHydrogen) + files.folder + "/";
        // A kit that is not installed is skipped, but a listed file missing from an existing
        // folder makes ReadSound throw.
        if (!std::filesystem::is_directory(folder)) continue;
        Kit kit{files.folder, {}};
        for (int p = 0; p < kPieces; ++p) {
            if (*files.files[p] != '\0') kit.pieces[p] = ReadSound(folder + files.files[p]);
        }
        kits.push_back(std::move(kit));
    }
    return kits;
}

std::vector<std::string> LmmsLoops() {
    std::vector<std::string> loops;
    std::error_code error;
    // With the error code passed, a missing folder gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(kLmmsBeats, error))
        loops.push_back(entry.path().string());
    // Directory order is unspecified; sorting keeps runs comparable.
    std::sort(loops.begin(), loops.end());
    return loops;
}

}  // namespace zcheck
