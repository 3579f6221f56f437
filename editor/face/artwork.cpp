/*
 * Builds the picture set all or nothing: a name leads to embedded PNG bytes, then to an image, and
 * one failure discards the whole set.
 */
#include "editor/face/artwork.h"

#include <optional>
#include <string>

#include "editor/kit/png_file.h"
#include "resources/embedded_files.h"

namespace zendrik {

namespace {

std::optional<Image> Decode(std::string_view name) {
    const std::span<const uint8_t> bytes = EmbeddedFile(std::string(name) + ".png");
    if (bytes.empty()) return std::nullopt;
    return DecodePng(bytes);
}

std::unique_ptr<Artwork> DecodeArtwork() {
    auto artwork = std::make_unique<Artwork>();
    std::optional<Image> background = Decode(kBackgroundName);
    if (!background) return nullptr;
    artwork->background = std::move(*background);
    for (size_t i = 0; i < kListShapes.size(); ++i) {
        const ListShape& shape = kListShapes[i];
        std::optional<Image> strip = Decode(shape.name);
        if (!strip) return nullptr;
        // The slot number doubles as the List value used for lookup, so kListShapes must keep the
        // enum's order.
        artwork->lists[i] = ImageList(std::move(*strip), shape.width, shape.height);
    }
    return artwork;
}

}  // namespace

const Artwork* TheArtwork() {
    // Decoding runs on the first call only. A null result is kept as well, so a failure is not
    // tried again.
    static const std::unique_ptr<Artwork> artwork = DecodeArtwork();
    return artwork.get();
}

std::unique_ptr<Font> LoadInfoLineFont() {
    return Font::Load(EmbeddedFile("LiberationSans-Regular.ttf"), 11);
}

}  // namespace zendrik
