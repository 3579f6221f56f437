// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/face/artwork.h"

#include <optional>
#include <string>

#include "editor/kit/png_file.h"
#include "resources/embedded_files.h"

namespace zendrik {

namespace {

// Decodes the embedded pictures into one shared Artwork per scale and loads the info line's font.
// DecodeArtwork fetches the background and then each strip through Decode, and gives up with null
// at the first failure, so a caller sees complete artwork or none. TheArtwork owns the results in
// function statics; callers borrow the pointer and must not delete it.
std::optional<Image> Decode(std::string_view name, int scale) {
    const std::span<const uint8_t> bytes = EmbeddedFile(ArtworkFileName(name, scale));
    if (bytes.empty()) return std::nullopt;
    return DecodePng(bytes);
}

std::unique_ptr<Artwork> DecodeArtwork(int scale) {
    auto artwork = std::make_unique<Artwork>();
    std::optional<Image> background = Decode(kBackgroundName, scale);
    if (!background) return nullptr;
    artwork->background = std::move(*background);
    for (size_t i = 0; i < kListShapes.size(); ++i) {
        const ListShape& shape = kListShapes[i];
        std::optional<Image> strip = Decode(shape.name, scale);
        if (!strip) return nullptr;
        artwork->lists[i] = ImageList(std::move(*strip), shape.width, shape.height, scale);
    }
    return artwork;
}

}  // namespace

const Artwork* TheArtwork(int scale) {
    if (scale == 2) {
        // Decoded on the first request for this scale only; a null result is kept as well, so a
        // failed decode is not repeated.
        static const std::unique_ptr<Artwork> doubled = DecodeArtwork(2);
        return doubled.get();
    }
    static const std::unique_ptr<Artwork> artwork = DecodeArtwork(1);
    return artwork.get();
}

std::unique_ptr<Font> LoadInfoLineFont(int scale) {
    return Font::Load(EmbeddedFile("LiberationSans-Regular.ttf"), 11, scale);
}

}  // namespace zendrik
