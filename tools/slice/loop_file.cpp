/*
 * Loads a loop in two passes over the same file. The engine's reader supplies the decoded
 * channels, frame count and rate, and then the file is opened again to copy the raw format and
 * sample bytes at the offsets the parsed layout gives. The second pass relies on the first for the
 * number of frames. Any failure throws SliceError, so a returned loop has all its parts.
 */
#include "tools/slice/loop_file.h"

#include <filesystem>
#include <fstream>

#include "engine/effect_program.h"
#include "engine/wave_reader.h"
#include "tools/slice/slice_error.h"

namespace zslice {

namespace {

std::vector<uint8_t> BytesAt(std::ifstream& file, uint64_t offset, uint64_t size) {
    std::vector<uint8_t> bytes(size);
    // An earlier read may have hit the end of the file and left the stream failed, in which case
    // the seek would not work.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<uint64_t>(file.gcount()) != size) throw SliceError("cannot read its sample bytes");
    return bytes;
}

std::string AbsolutePath(const std::string& path) {
    // Normalising works on the text alone: "a/../b.wav" loses its detour, but symbolic links are
    // not resolved.
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    if (absolute.size() >= static_cast<size_t>(zendrik::kWavePathSize)) {
        throw SliceError("its path is longer than the " + std::to_string(zendrik::kWavePathSize - 1) +
                         " characters a preset holds");
    }
    return absolute;
}

}  // namespace

std::vector<float> LoopFile::Mono() const {
    std::vector<float> mono(left.size());
    // Halving the sum keeps a mono loop, whose channels are equal, at its own level.
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

LoopFile ReadLoop(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) throw SliceError("can't open: " + path);
    LoopFile loop;
    loop.path = path;
    loop.absolutePath = AbsolutePath(path);
    zendrik::cSound reader;
    const float* left = nullptr;
    const float* right = nullptr;
    if (!reader.ReadWave(path.c_str(), left, right, loop.frames, loop.rate)) throw SliceError(reader.LastMessage());
    if (loop.frames <= zendrik::kDefaultWaveLength) {
        throw SliceError("To short: " + std::to_string(loop.frames) + " frames; the plug-in takes loops of more than " +
                         std::to_string(zendrik::kDefaultWaveLength));
    }
    // Copied out because the reader is local to this function, while the loop outlives it.
    loop.left.assign(left, left + loop.frames);
    loop.right.assign(right, right + loop.frames);
    std::ifstream file(path, std::ios::binary);
    if (zendrik::ParseWaveLayout(file, loop.layout) != zendrik::WaveProblem::none) {
        throw SliceError("no wave: " + path);
    }
    loop.format = BytesAt(file, loop.layout.formatOffset, loop.layout.formatSize);
    // Sized by the frames the reader returned, not by the data chunk: 1000 frames of 4 bytes take
    // 4000. The product is 64-bit so that a long loop cannot overflow it.
    loop.data = BytesAt(file, loop.layout.dataOffset,
                        uint64_t{static_cast<uint32_t>(loop.frames)} * static_cast<uint32_t>(loop.layout.blockAlign));
    return loop;
}

}  // namespace zslice
