// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the nine preset groove files for every beat number of the plug-in's
// table: zendrik-make-grooves FOLDER. The shipped copies in
// resources/presetGrooves are this program's output.
//
// A groove file holds 64 signed shifts, one per step-grid entry, in 1/240 of a
// part: entry 2p is the start of part p, entry 2p + 1 its middle, and 120 is
// half a part. The musical rules:
//
// - Parts are counted in groups of G, the beat of the file: G = 4 for beat
//   number 16 (4, 8 or 16 parts, read as quarter, eighth or sixteenth notes of
//   a 4/4 bar), 3 for 9 and 12 (triplet and 12/8 feels), 5 for 15, 7 for 14,
//   and the whole loop for 11 and 13. Every part count that uses a file is a
//   multiple of G, so each pass of a pattern starts on a group.
// - The first part of every group (the beat) is never moved; the rules move
//   the parts q = 1 ... G - 1 that follow it.
// - Only part starts are chosen; the middle of a part lies halfway between its
//   start and the next part's start, so a part is never cut unevenly.
// - shuffle, swing1, swing2: every second part (odd q) is late, so a pair of
//   parts is split long-short like a drum machine's swing setting: swing1 +40
//   (58 %), swing2 +60 (62.5 %), shuffle +80 (66.7 %, the triplet shuffle).
// - rushing: the parts of a group come progressively early, part q by
//   40 × q ÷ G, and the next beat is on time again: the player hurries.
// - laidback: every part after the beat is 30 late: the player sits behind it.
// - human1 ... human4: every part after the beat moves by a random amount of
//   at most 6, 12, 20 and 30, the sum of two even draws (small moves are
//   likelier than large ones). The draws are std::mt19937 seeded with
//   1000 × k + beat number, so the files come out the same on every machine.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 64;
constexpr int kParts = kEntries / 2 + 1;  // the middle of the last part needs the start after it
constexpr int kBeatNumbers[] = {9, 11, 12, 13, 14, 15, 16};

enum class Kind { Swing, Rushing, LaidBack, Human };

struct Groove {
    const char* name;
    Kind kind;
    int amount;
    uint32_t seed;  // human grooves: 1000 × k, the beat number is added
};

constexpr Groove kGrooves[] = {
    {"shuffle", Kind::Swing, 80, 0},   {"swing1", Kind::Swing, 40, 0},      {"swing2", Kind::Swing, 60, 0},
    {"rushing", Kind::Rushing, 40, 0}, {"laidback", Kind::LaidBack, 30, 0}, {"human1", Kind::Human, 6, 1000},
    {"human2", Kind::Human, 12, 2000}, {"human3", Kind::Human, 20, 3000},   {"human4", Kind::Human, 30, 4000},
};

int GroupSize(int beatNumber) {
    switch (beatNumber) {
        case 16: return 4;
        case 9:
        case 12: return 3;
        case 15: return 5;
        case 14: return 7;
        default: return beatNumber;
    }
}

// One even draw of -spread/2 ... +spread/2.
int Draw(std::mt19937& random, int spread) {
    return static_cast<int>(random() % static_cast<uint32_t>(spread + 1)) - spread / 2;
}

// The shift of the start of a part at place q of its group of g parts.
int StartShift(const Groove& groove, int q, int g, std::mt19937& random) {
    if (q == 0) return 0;
    switch (groove.kind) {
        case Kind::Swing: return q % 2 == 1 ? groove.amount : 0;
        case Kind::Rushing: return -groove.amount * q / g;
        case Kind::LaidBack: return groove.amount;
        case Kind::Human: break;
    }
    const int first = Draw(random, groove.amount);
    return first + Draw(random, groove.amount);
}

std::vector<int8_t> Offsets(const Groove& groove, int beatNumber) {
    const int g = GroupSize(beatNumber);
    std::mt19937 random(groove.seed + static_cast<uint32_t>(beatNumber));
    int starts[kParts];
    for (int p = 0; p < kParts; ++p) starts[p] = StartShift(groove, p % g, g, random);
    std::vector<int8_t> offsets(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const int p = i / 2;
        offsets[i] = static_cast<int8_t>(i % 2 == 0 ? starts[p] : (starts[p] + starts[p + 1]) / 2);
    }
    return offsets;
}

bool Write(const std::string& path, const std::vector<int8_t>& offsets) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(offsets.data()), static_cast<std::streamsize>(offsets.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zendrik-make-grooves FOLDER\n");
        return 2;
    }
    for (const Groove& groove : kGrooves) {
        for (const int beatNumber : kBeatNumbers) {
            const std::string path =
                std::string(argv[1]) + "/" + groove.name + "b" + std::to_string(beatNumber) + ".gro";
            if (!Write(path, Offsets(groove, beatNumber))) {
                std::fprintf(stderr, "zendrik-make-grooves: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
