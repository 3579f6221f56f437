// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded artwork: every list in its size and count, the face where the
// panels look for its controls, and the info line's font.
#include <gtest/gtest.h>

#include <vector>

#include "editor/face/artwork.h"
#include "editor/face/form_layout.h"
#include "editor/face/keyboard_layout.h"

namespace zendrik {
namespace {

// Compares the pixels of the embedded pictures with the layout tables that place the controls,
// first at scale 1, then at scale 2, so that a redrawn picture and its table cannot drift apart
// unnoticed. The font tests need no artwork: they draw into a buffer of their own and decode short
// byte strings. Brightness, which the key test uses, adds the three colour channels without alpha,
// from 0 for black to 765 for white.
int Brightness(uint32_t argb) { return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)); }

TEST(ArtworkTest, BackgroundAndEveryListHaveTheirSizesAndCounts) {
    const Artwork* artwork = TheArtwork();
    ASSERT_NE(artwork, nullptr);
    EXPECT_EQ(artwork->background.width, layout::kBackgroundWidth);
    EXPECT_EQ(artwork->background.height, layout::kBackgroundHeight);
    for (size_t i = 0; i < kListShapes.size(); ++i) {
        const ImageList& list = artwork->lists[i];
        SCOPED_TRACE(std::string(kListShapes[i].name));
        EXPECT_EQ(list.count(), kListShapes[i].count);
        // The images lie side by side, so only the width grows with the count: four images of 10
        // by 8 make a strip of 40 by 8.
        EXPECT_EQ(list.strip().width, kListShapes[i].width * kListShapes[i].count);
        EXPECT_EQ(list.strip().height, kListShapes[i].height);
    }
}

TEST(ArtworkTest, WhiteKeysAreLightAndBlackKeysDarkInsideTheirHitRectangles) {
    const Image& face = TheArtwork()->background;
    for (int order = 0; order < 32; ++order) {
        const Rect& hit = keyboard::kKeys[order].hit;
        // A point of the key that no lamp, label or black key covers.
        const int x = layout::kChooser.left + (keyboard::IsBlack(order) ? hit.left + 4 : hit.left + 3);
        const int y = layout::kChooser.top + hit.bottom - 4;
        SCOPED_TRACE(order);
        if (keyboard::IsBlack(order)) {
            // Below 200 is an average under 67 for each channel, and above 400 one over 133; the
            // gap between leaves no doubt which kind of key was hit.
            EXPECT_LT(Brightness(face.at(x, y)), 200);
        } else {
            EXPECT_GT(Brightness(face.at(x, y)), 400);
        }
    }
}

TEST(ArtworkTest, EveryKeyShowsItsUnlitLampWhereTheLampTablePutsIt) {
    const Artwork& artwork = *TheArtwork();
    const Image& lamps = artwork.list(List::kKeyLamps).strip();
    for (int order = 0; order < 32; ++order) {
        // LampAt answers a place relative to the chooser, so the chooser's corner is added to
        // reach the face. The unlit lamp is the image at index 2 of the strip; with images 7 wide
        // it begins at column 14.
        const Point lamp = keyboard::LampAt(order);
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(artwork.background.at(layout::kChooser.left + lamp.x + x, layout::kChooser.top + lamp.y + y),
                          lamps.at(2 * 7 + x, y))
                    << "key entry " << order;
            }
        }
    }
}

// Scale 2 has its own pictures: each twice the size, in the same counts, and
// drawn where scale 1 has them (the unlit lamps of the face at the lamp table's places).
TEST(ArtworkTest, TheScaleTwoPicturesAreTwiceTheSizeAndInPlace) {
    const Artwork* artwork = TheArtwork(2);
    ASSERT_NE(artwork, nullptr);
    EXPECT_EQ(artwork->background.width, 2 * layout::kBackgroundWidth);
    EXPECT_EQ(artwork->background.height, 2 * layout::kBackgroundHeight);
    for (size_t i = 0; i < kListShapes.size(); ++i) {
        const ImageList& list = artwork->lists[i];
        SCOPED_TRACE(std::string(kListShapes[i].name));
        EXPECT_EQ(list.count(), kListShapes[i].count);
        // width() stays in scale 1 units while the strip's pixels double: an image 7 wide still
        // reports 7 but takes 14 columns.
        EXPECT_EQ(list.width(), kListShapes[i].width);
        EXPECT_EQ(list.strip().width, 2 * kListShapes[i].width * kListShapes[i].count);
        EXPECT_EQ(list.strip().height, 2 * kListShapes[i].height);
    }
    const Image& lamps = artwork->list(List::kKeyLamps).strip();
    for (int order = 0; order < 32; ++order) {
        const Point lamp = keyboard::LampAt(order);
        // The offset and the lamp's place are both in scale 1 units, so their sum is doubled. The
        // lamp covers 14 by 30 pixels here, and index 2 of the strip begins at column 28.
        const int left = 2 * (layout::kChooser.left + lamp.x);
        const int top = 2 * (layout::kChooser.top + lamp.y);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 14; ++x) {
                ASSERT_EQ(artwork->background.at(left + x, top + y), lamps.at(2 * 14 + x, y)) << "key entry " << order;
            }
        }
    }
}

TEST(ArtworkTest, ThePartsViewIsBlackForThePanelToDrawOn) {
    const Image& face = TheArtwork()->background;
    const Rect parts = layout::kParts;
    for (int y = parts.top; y < parts.bottom; y += 7) {
        // Samples a grid of every fifth column and seventh row; the mask drops alpha, so only the
        // colour has to be black.
        for (int x = parts.left; x < parts.right; x += 5) ASSERT_EQ(face.at(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    }
}

TEST(InfoLineFontTest, DrawsTextThatWidensWithItsLength) {
    std::unique_ptr<Font> font = LoadInfoLineFont();
    ASSERT_NE(font, nullptr);
    EXPECT_LT(font->TextWidth("WAVE"), font->TextWidth("WAVE : /loops/a.wav"));
    EXPECT_EQ(font->TextWidth(""), 0);
    std::vector<uint32_t> pixels(120 * 20, 0);
    Canvas canvas(Surface{pixels.data(), 120, 20});
    font->Draw(canvas, {2, 3}, "NAME : x", kAqua);
    int lit = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 120; ++x) {
            // The buffer started as zeros, so a nonzero pixel comes from Draw. Each one must lie
            // within the line's height and the measured width, with one column to spare: for a
            // width of 40 the last column allowed is 42.
            if (pixels[static_cast<size_t>(y) * 120 + x] == 0) continue;
            ++lit;
            EXPECT_GE(y, 3);
            EXPECT_LT(y, 3 + font->lineHeight());
            EXPECT_GE(x, 2);
            EXPECT_LT(x, 2 + font->TextWidth("NAME : x") + 1);
        }
    }
    EXPECT_GT(lit, 20);
}

TEST(InfoLineFontTest, Utf8IsDecodedAndOtherBytesAreLatin1) {
    // C3 A9 is a complete two-byte sequence and becomes the one code point E9.
    EXPECT_EQ(CodePoints("a\xC3\xA9z"), (std::vector<char32_t>{U'a', 0xE9, U'z'}));
    // E9 would open a three-byte sequence, but "t" cannot continue it, and the final C3 lacks its
    // second byte; each then stands for its own value.
    EXPECT_EQ(CodePoints("\xE9t\xC3"), (std::vector<char32_t>{0xE9, U't', 0xC3}));
}

}  // namespace
}  // namespace zendrik
