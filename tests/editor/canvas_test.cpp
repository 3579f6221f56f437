// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's drawing rules, checked pixel by pixel on a small surface.
#include <gtest/gtest.h>

#include <vector>

#include "editor/kit/canvas.h"
#include "editor/kit/damage_list.h"
#include "editor/kit/image_list.h"

namespace zendrik {
namespace {

// Ink and paper differ in all three channels, so counting ink pixels gives exactly what was drawn,
// and paper is not zero, so a pixel wrongly cleared would show.
constexpr Rgb kInk = MakeRgb(10, 200, 30);
constexpr Rgb kPaper = MakeRgb(1, 2, 3);

// The canvas holds a raw pointer into pixels and the address of damage, so both are declared
// before it and pixels must never be resized.
class CanvasTest : public ::testing::Test {
protected:
    static constexpr int kW = 20;
    static constexpr int kH = 16;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH, kPaper);
    DamageList damage;
    Canvas canvas{Surface{pixels.data(), kW, kH}, &damage};

    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * kW + x]; }
    int CountOf(Rgb color) const {
        int n = 0;
        for (const uint32_t p : pixels) n += p == color;
        return n;
    }
};

// The rectangle runs from x 2 up to but not including 6, and from y 3 up to but not including 5: 4
// by 2, so 8 pixels.
TEST_F(CanvasTest, FillLeavesOutTheRightAndBottomEdges) {
    canvas.FillRect({2, 3, 6, 5}, kInk);
    EXPECT_EQ(At(2, 3), kInk);
    EXPECT_EQ(At(5, 4), kInk);
    EXPECT_EQ(At(6, 4), kPaper);
    EXPECT_EQ(At(5, 5), kPaper);
    EXPECT_EQ(CountOf(kInk), 8);
}

// Zero width and right or bottom before left or top count as nothing to draw. The damage must stay
// empty too, or a needless repaint would follow.
TEST_F(CanvasTest, EmptyAndInvertedRectanglesDrawNothing) {
    canvas.FillRect({5, 5, 5, 9}, kInk);
    canvas.FillRect({7, 7, 3, 3}, kInk);
    canvas.FrameRect({4, 4, 4, 4}, kInk);
    EXPECT_EQ(CountOf(kInk), 0);
    EXPECT_TRUE(damage.empty());
}

TEST_F(CanvasTest, FrameIsTheOnePixelOutlineOfTheFill) {
    canvas.FrameRect({2, 2, 7, 6}, kInk);
    // The 5 by 4 frame has two full rows of 5, and its two sides add the 2 rows between them, 14
    // pixels in all.
    EXPECT_EQ(CountOf(kInk), 2 * 5 + 2 * 2);
    EXPECT_EQ(At(2, 2), kInk);
    EXPECT_EQ(At(6, 5), kInk);
    EXPECT_EQ(At(3, 3), kPaper);
    EXPECT_EQ(At(7, 2), kPaper);
}

// pixels is the expected count with the end point left out, so it equals the larger of the
// horizontal and vertical distances.
struct LineCase {
    Point from;
    Point to;
    int pixels;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
}

class LineTest : public CanvasTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, LeavesOutItsEndPoint) {
    const LineCase c = GetParam();
    canvas.SetPen(kInk);
    canvas.Line(c.from, c.to);
    EXPECT_EQ(CountOf(kInk), c.pixels);
    EXPECT_EQ(At(c.to.x, c.to.y), kPaper);
    // A line of no length starts on its own end point, which must stay paper, so the start is
    // checked just when something was drawn.
    if (c.pixels > 0) {
        EXPECT_EQ(At(c.from.x, c.from.y), kInk);
    }
}

// Both directions are tried along each axis because the end left out changes with the direction.
// The sloped case from (9,1) to (1,5) moves 8 across and 4 down, so it draws 8 pixels.
INSTANTIATE_TEST_SUITE_P(Directions, LineTest,
                         ::testing::Values(LineCase{{1, 1}, {6, 1}, 5}, LineCase{{6, 1}, {1, 1}, 5},
                                           LineCase{{3, 2}, {3, 9}, 7}, LineCase{{3, 9}, {3, 2}, 7},
                                           LineCase{{0, 0}, {5, 5}, 5}, LineCase{{9, 1}, {1, 5}, 8},
                                           LineCase{{4, 4}, {4, 4}, 0}));

// LineTo leaves the pen at its end point without drawing it, and the next LineTo starts by drawing
// that point. The two lines give 4 + 3 pixels, with no gap or double count at the corner.
TEST_F(CanvasTest, PolylineSharesItsJoints) {
    canvas.SetPen(kInk);
    canvas.MoveTo({1, 1});
    canvas.LineTo({5, 1});
    canvas.LineTo({5, 4});
    EXPECT_EQ(At(5, 1), kInk);  // the first line's end is the second's start
    EXPECT_EQ(At(5, 4), kPaper);
    EXPECT_EQ(CountOf(kInk), 7);
}

// The line crosses ink in rows 0 to 7 and paper below, so the restore is proved over two colours.
// Drawing it again has to touch exactly the same pixels.
TEST_F(CanvasTest, ExclusiveOrDrawnTwiceRestores) {
    canvas.FillRect({0, 0, kW, 8}, kInk);
    const std::vector<uint32_t> before = pixels;
    canvas.SetPen(MakeRgb(0, 96, 96), PenMode::kXor);
    canvas.Line({3, 0}, {3, 12});
    EXPECT_EQ(At(3, 2), kInk ^ MakeRgb(0, 96, 96));
    EXPECT_EQ(At(3, 10), kPaper ^ MakeRgb(0, 96, 96));
    canvas.Line({3, 0}, {3, 12});
    EXPECT_EQ(pixels, before);
}

// The area covers x 4 to 9 and y 4 to 7, so an oversized fill leaves 6 × 4 pixels. Its line from
// (0,0) to (3,0) lands on surface x 4 to 6, and x 7 keeps the ink.
TEST_F(CanvasTest, AnAreaHasItsOwnOriginAndClipsToItself) {
    Canvas area = canvas.Area({4, 4, 10, 8});
    area.FillRect({-5, -5, 100, 100}, kInk);
    EXPECT_EQ(CountOf(kInk), 6 * 4);
    EXPECT_EQ(At(4, 4), kInk);
    EXPECT_EQ(At(3, 4), kPaper);
    EXPECT_EQ(At(10, 7), kPaper);
    area.SetPen(kPaper);
    area.Line({0, 0}, {3, 0});
    EXPECT_EQ(At(4, 4), kPaper);
    EXPECT_EQ(At(7, 4), kInk);
}

// Seen from the surface these lines lie at y 1 and x 3, well inside it, so clipping to the surface
// alone would let them through.
TEST_F(CanvasTest, LinesOutsideTheClipDrawNothing) {
    Canvas area = canvas.Area({4, 4, 10, 8});
    area.SetPen(kInk);
    area.Line({-10, -3}, {30, -3});
    area.Line({-1, -20}, {-1, 20});
    EXPECT_EQ(CountOf(kInk), 0);
}

// Here all three corners are drawn, since each edge begins where the one before it ends and the
// last edge returns to the first point.
TEST_F(CanvasTest, PolygonIsFilledAndOutlined) {
    const Point triangle[] = {{2, 2}, {10, 2}, {2, 10}};
    canvas.SetPen(kInk);
    canvas.Polygon(triangle, MakeRgb(0, 192, 192));
    EXPECT_EQ(At(2, 2), kInk);
    EXPECT_EQ(At(10, 2), kInk);
    EXPECT_EQ(At(2, 10), kInk);
    EXPECT_EQ(At(6, 6), kInk);  // on the closing edge
    EXPECT_EQ(At(4, 4), MakeRgb(0, 192, 192));
    EXPECT_EQ(At(9, 9), kPaper);
    EXPECT_EQ(At(11, 2), kPaper);
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsInside) {
    canvas.SetPen(kInk);
    canvas.Rectangle({1, 1, 6, 5}, MakeRgb(0, 128, 128));
    EXPECT_EQ(At(1, 1), kInk);
    EXPECT_EQ(At(5, 4), kInk);
    EXPECT_EQ(At(6, 4), kPaper);
    EXPECT_EQ(At(3, 2), MakeRgb(0, 128, 128));
    EXPECT_EQ(CountOf(kInk), 2 * 5 + 2 * 2);
}

class ImageListTest : public CanvasTest {
protected:
    // Three 2 × 3 images: image i is opaque colour 0x0000i0 + 1, with a transparent last row.
    ImageList list = [] {
        // The strip holds the three cells side by side. Column x belongs to cell x / 2, so the
        // cells' colours are 0x01, 0x11 and 0x21; row 2 is never written and keeps the new image's
        // transparent pixels.
        Image strip(6, 3);
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 2; ++y) strip.at(x, y) = 0xFF000000u | static_cast<uint32_t>(0x10 * (x / 2) + 1);
        }
        return ImageList(strip, 2, 3);
    }();
};

// The surface receives the colour without its alpha byte, 0x21 and not 0xFF000021. Two columns by
// two opaque rows make the 4 pixels.
TEST_F(ImageListTest, DrawsTheCellAtItsTopLeftAndKeepsTransparentPixels) {
    list.Draw(canvas, 2, {5, 6});
    EXPECT_EQ(At(5, 6), 0x21u);
    EXPECT_EQ(At(6, 7), 0x21u);
    EXPECT_EQ(At(5, 8), kPaper);
    EXPECT_EQ(At(7, 6), kPaper);
    EXPECT_EQ(CountOf(0x21u), 4);
}

TEST_F(ImageListTest, AnIndexOutsideTheListDrawsNothing) {
    for (const int index : {-1, 3, 17, 1000}) list.Draw(canvas, index, {1, 1});
    EXPECT_EQ(CountOf(kPaper), kW * kH);
    EXPECT_TRUE(damage.empty());
}

TEST_F(ImageListTest, ImagesAreClippedToTheArea) {
    Canvas area = canvas.Area({4, 4, 8, 8});
    // On the surface the cell begins at (7,3). Column 8 is right of the area and row 3 above it,
    // and the cell's last row is transparent, which leaves (7,4) alone.
    list.Draw(area, 0, {3, -1});  // one column inside, the top row above
    EXPECT_EQ(At(7, 4), 0x01u);
    EXPECT_EQ(At(8, 4), kPaper);
    EXPECT_EQ(At(7, 3), kPaper);
    EXPECT_EQ(CountOf(0x01u), 1);
}

TEST_F(CanvasTest, HalfTransparentPixelsBlend) {
    // An alpha of 0x80 is 128 of 255, so white over black comes out as 128 in each channel.
    Image half(1, 1, 0x80FFFFFFu);
    canvas.FillRect({0, 0, 1, 1}, kBlack);
    canvas.DrawImage(half, {0, 0});
    EXPECT_EQ(At(0, 0), MakeRgb(128, 128, 128));
}

// The first fill is {5,5,7,6} on the surface, and the second, once clipped, is {4,4,6,5}. They
// meet at y 5, so they merge into {4,4,7,6}.
TEST_F(CanvasTest, DamageHoldsWhatWasDrawnInSurfaceCoordinates) {
    Canvas area = canvas.Area({4, 4, 10, 8});
    area.FillRect({1, 1, 3, 2}, kInk);
    area.FillRect({-4, 0, 2, 1}, kInk);  // clipped at the area's left edge
    const std::vector<Rect> taken = damage.Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], (Rect{4, 4, 7, 6}));
    EXPECT_TRUE(damage.empty());
}

TEST(DamageListTest, KeepsApartWhatIsApartAndMergesWhatTouches) {
    DamageList damage;
    damage.Add({0, 0, 2, 2});
    damage.Add({10, 10, 12, 12});
    // This one shares just an edge with the first rectangle and arrives after an unrelated one, so
    // merging has to look beyond the latest entry. The checks accept either order from Take.
    damage.Add({2, 0, 4, 2});
    const std::vector<Rect> taken = damage.Take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(taken[0] == (Rect{10, 10, 12, 12}) || taken[1] == (Rect{10, 10, 12, 12}));
    EXPECT_TRUE(taken[0] == (Rect{0, 0, 4, 2}) || taken[1] == (Rect{0, 0, 4, 2}));
}

// The last of the 40 rectangles spans x 117 to 118. The list may hold at most 16, so it has to
// join rectangles that don't touch, but the union must still reach exactly from 0 to 118.
TEST(DamageListTest, ManySeparateRectanglesBecomeOneCoveringAll) {
    DamageList damage;
    for (int i = 0; i < 40; ++i) damage.Add(RectAt(3 * i, 0, 1, 1));
    const std::vector<Rect> taken = damage.Take();
    Rect all;
    for (const Rect& r : taken) all = Union(all, r);
    EXPECT_LE(taken.size(), 16u);
    EXPECT_EQ(all, (Rect{0, 0, 118, 1}));
}

}  // namespace
}  // namespace zendrik
