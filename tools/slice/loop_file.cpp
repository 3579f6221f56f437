// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/slice/loop_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/effect_program.h"
#include "engine/wave_reader.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

// Loops are recorded at these rates; outside them the timing has no meaning
// (a rate of 0 leaves nothing to divide by).
constexpr int32_t kLowestRate = 1000;
// Both limits are themselves accepted.
constexpr int32_t kHighestRate = 768000;

// What a chunk claims is checked against the file before anything is allocated for it.
std::vector<uint8_t> BytesAt(std::ifstream& file, uint64_t offset, uint64_t size, const char* what) {
    // The stream comes here after other reads, which may have left its end or fail flag set, and a
    // seek does nothing while the fail flag stands.
    file.clear();
    file.seekg(0, std::ios::end);
    // A failed tellg gives -1, which would turn into a huge size once unsigned; as 0 it makes any
    // claim of bytes fail the check below.
    const auto fileSize = static_cast<uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    // Subtracting instead of adding offset and size keeps a huge claim from wrapping around 64
    // bits, and the first test keeps the difference from going below zero. In a file of 100 bytes,
    // 60 bytes at offset 44 are refused, since 56 are left.
    if (offset > fileSize || size > fileSize - offset) {
        throw SliceError(std::string("its ") + what + " claims " + std::to_string(size) +
                         " bytes, more than the file holds");
    }
    std::vector<uint8_t> bytes(size);
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<uint64_t>(file.gcount()) != size) throw SliceError(std::string("cannot read its ") + what);
    return bytes;
}

// Dots in the path are folded by its text alone, without asking the disk, and the length is
// counted in bytes after that.
std::string AbsolutePath(const std::string& path) {
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    if (absolute.size() >= static_cast<size_t>(zendrik::kWavePathSize)) {
        throw SliceError("its path is longer than the " + std::to_string(zendrik::kWavePathSize - 1) +
                         " characters a preset holds");
    }
    return absolute;
}

}  // namespace

// Halving the sum keeps two full-scale channels within full scale: 0.8 and 0.4 give 0.6. It counts
// on `right` being as long as `left`, as ReadLoop leaves them.
std::vector<float> LoopFile::Mono() const {
    std::vector<float> mono(left.size());
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

// The file is gone through twice: the wave reader gives the samples, then a stream of its own
// gives the layout and the raw bytes. The length and rate are checked in between, before any chunk
// is copied.
LoopFile ReadLoop(const std::string& path) {
    // With an error code the check reports trouble here instead of throwing a filesystem
    // exception, so callers get a SliceError.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw SliceError("can't open: " + path + (error ? " (" + error.message() + ")" : ""));
    }
    LoopFile loop;
    loop.path = path;
    loop.absolutePath = AbsolutePath(path);
    zendrik::WaveReader reader;
    const float* left = nullptr;
    const float* right = nullptr;
    if (!reader.ReadWave(path.c_str(), left, right, loop.frames, loop.rate)) throw SliceError(reader.LastMessage());
    if (loop.frames <= zendrik::kDefaultWaveLength) {
        throw SliceError("To short: " + std::to_string(loop.frames) + " frames; the plug-in takes loops of more than " +
                         std::to_string(zendrik::kDefaultWaveLength));
    }
    if (loop.rate < kLowestRate || loop.rate > kHighestRate) {
        // A rate above the signed range arrives negative; unsigned, the message shows -1 as
        // 4294967295.
        throw SliceError("its sample rate is " + std::to_string(static_cast<uint32_t>(loop.rate)) +
                         " Hz; loops run at " + std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate) +
                         " Hz");
    }
    // Copies, so that the loop does not lean on the reader, which ends with this function.
    loop.left.assign(left, left + loop.frames);
    loop.right.assign(right, right + loop.frames);
    std::ifstream file(path, std::ios::binary);
    if (zendrik::ParseWaveLayout(file, loop.layout) != zendrik::WaveProblem::none) {
        throw SliceError("no wave: " + path);
    }
    loop.format = BytesAt(file, loop.layout.formatOffset, loop.layout.formatSize, "format chunk");
    // The size follows from the frames read, not from the chunk's own claim, so the bytes match
    // the samples above: 1000 frames of 4 bytes take 4000. Widening first keeps the product from
    // overflowing 32 bits.
    loop.data = BytesAt(file, loop.layout.dataOffset,
                        uint64_t{static_cast<uint32_t>(loop.frames)} * static_cast<uint32_t>(loop.layout.blockAlign),
                        "sample data");
    return loop;
}

}  // namespace zslice
