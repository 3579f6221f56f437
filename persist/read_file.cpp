// SPDX-License-Identifier: GPL-3.0-or-later
#include "persist/read_file.h"

#include <filesystem>
#include <fstream>

namespace zendrik {

// Reads a file's first bytes into a vector sized for maxBytes, then shrinks it to the count really
// read, so a shorter or empty file gives just the bytes it had.
std::optional<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t maxBytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(maxBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(maxBytes));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace zendrik
