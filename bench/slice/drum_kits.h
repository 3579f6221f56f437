// SPDX-License-Identifier: GPL-3.0-or-later
// One-shot recordings of Debian's hydrogen-drumkits, by the part of the kit
// they are, and the loops of lmms-common, as float samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zcheck {

struct Sound {
    std::vector<float> left;
    std::vector<float> right;
    int32_t rate = 0;
    int32_t onset = 0;  // the first frame of the sound itself, past any silence the file opens with
};

enum class Piece { kick, snare, closedHat, openHat, crash, tom };
inline constexpr int kPieces = 6;

struct Kit {
    std::string name;
    std::optional<Sound> pieces[kPieces];
    const Sound* Get(Piece piece) const {
        const auto& p = pieces[static_cast<int>(piece)];
        return p ? &*p : nullptr;
    }
};

// Throws std::runtime_error when a file cannot be read.
Sound ReadSound(const std::string& path);
// The kits found under the hydrogen folder; empty when it is not installed.
std::vector<Kit> LoadKits();
// The lmms-common drum loops; empty when it is not installed.
std::vector<std::string> LmmsLoops();

}  // namespace zcheck
