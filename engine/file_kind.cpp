// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_kind.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zendrik {

namespace {

// As much as a text file needs to look like one.
constexpr std::size_t kSniffBytes = 512;

struct Head {
    std::array<uint8_t, kSniffBytes> bytes{};
    std::size_t size = 0;

    bool Has(std::size_t at, std::string_view text) const {
        if (at + text.size() > size) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (bytes[at + i] != static_cast<uint8_t>(text[i])) return false;
        }
        return true;
    }
};

Head ReadHead(std::istream& file) {
    Head head;
    file.clear();
    file.seekg(0);
    file.read(reinterpret_cast<char*>(head.bytes.data()), kSniffBytes);
    head.size = static_cast<std::size_t>(file.gcount());
    return head;
}

// An MPEG audio frame starts with eleven set bits.
bool IsMp3(const Head& head) {
    return head.Has(0, "ID3") || (head.size >= 2 && head.bytes[0] == 0xFF && (head.bytes[1] & 0xE0) == 0xE0);
}

// Printable characters, tabs and line ends; bytes above 127 pass as UTF-8 or Latin-1 text.
bool IsText(const Head& head) {
    for (std::size_t i = 0; i < head.size; ++i) {
        const uint8_t b = head.bytes[i];
        if (b == 0x7F || (b < 0x20 && b != '\t' && b != '\n' && b != '\r')) return false;
    }
    return true;
}

}  // namespace

std::string_view ForeignFileKind(std::istream& file) {
    const Head head = ReadHead(file);
    if (head.size == 0) return "an empty file";
    if (head.Has(0, "FORM") && (head.Has(8, "AIFF") || head.Has(8, "AIFC"))) return "an AIFF file";
    if (head.Has(0, "fLaC")) return "a FLAC file";
    if (head.Has(0, "OggS")) return "an Ogg file";
    if (IsMp3(head)) return "an MP3 file";
    if (IsText(head)) return "a text file";
    return {};
}

}  // namespace zendrik
