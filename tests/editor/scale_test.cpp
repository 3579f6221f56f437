// SPDX-License-Identifier: GPL-3.0-or-later
// The kit at scale 2: every drawing call of a panel gives, pixel for pixel,
// the scale-1 picture with each pixel doubled (images excepted, which bring
// their own pixels at twice the size, and text, which FreeType renders at
// twice the size); the form maps the window's pointer back to the face; and
// the scale is chosen by the host, the setting and the screen in that order.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/editor_scale.h"
#include "editor/face/artwork.h"
#include "editor/face/form_layout.h"
#include "editor/kit/canvas.h"
#include "editor/kit/damage_list.h"
#include "editor/kit/image_list.h"
#include "form_fixture.h"

namespace zendrik::testing {
namespace {

constexpr Rgb kInk = MakeRgb(10, 200, 30);
constexpr Rgb kPaper = MakeRgb(1, 2, 3);
constexpr int kW = 24;
constexpr int kH = 18;

// A surface of logical size width × kH at a scale, and what was drawn on it.
struct Drawn {
    Drawn(int scale, const std::function<void(Canvas&)>& draw, int logicalWidth = kW)
        : width(logicalWidth * scale), height(kH * scale), pixels(static_cast<size_t>(width) * height, kPaper) {
        Canvas canvas(Surface{pixels.data(), width, height}, &damage, scale);
        draw(canvas);
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int width;
    int height;
    std::vector<uint32_t> pixels;
    DamageList damage;
};

struct DrawingCase {
    const char* name;
    std::function<void(Canvas&)> draw;
};

const DrawingCase kDrawings[] = {
    {"fill",
     [](Canvas& c) {
         c.FillRect({2, 3, 9, 7}, kInk);
     }},
    {"frame",
     [](Canvas& c) {
         c.FrameRect({1, 1, 12, 9}, kInk);
     }},
    {"lines",
     [](Canvas& c) {
         c.SetPen(kInk);
         c.Line({0, 0}, {17, 11});
         c.Line({20, 2}, {3, 15});
         c.Line({5, 16}, {5, 4});
     }},
    {"polygon",
     [](Canvas& c) {
         const Point arrow[] = {{3, 2}, {15, 4}, {8, 14}};
         c.SetPen(kInk);
         c.Polygon(arrow, MakeRgb(0, 192, 192));
     }},
    {"rectangle",
     [](Canvas& c) {
         c.SetPen(kInk);
         c.Rectangle({4, 4, 14, 12}, MakeRgb(0, 128, 128));
     }},
    {"exclusive-or over a fill",
     [](Canvas& c) {
         c.FillRect({0, 0, kW, 9}, kInk);
         c.SetPen(MakeRgb(0, 96, 96), PenMode::kXor);
         c.Line({6, 0}, {6, 17});
         c.Line({2, 3}, {22, 13});
     }},
    {"an area clips and has its own origin",
     [](Canvas& c) {
         Canvas area = c.Area({5, 4, 15, 10});
         area.FillRect({-3, -3, 4, 20}, kInk);
         area.SetPen(MakeRgb(200, 0, 0));
         area.Line({-5, 5}, {30, 2});
     }},
    {"a clipped area",
     [](Canvas& c) {
         Canvas area = c.Area({3, 3, 20, 15}).Clipped({2, 2, 6, 9});
         area.FillRect({0, 0, 30, 30}, kInk);
     }},
};

TEST(ScaleTwo, EveryDrawingCallDoublesTheScaleOnePicture) {
    for (const DrawingCase& c : kDrawings) {
        SCOPED_TRACE(c.name);
        const Drawn one(1, c.draw);
        const Drawn two(2, c.draw);
        int differences = 0;
        for (int y = 0; y < 2 * kH; ++y) {
            for (int x = 0; x < 2 * kW; ++x) differences += two.At(x, y) != one.At(x / 2, y / 2);
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST(ScaleTwo, DamageIsInDevicePixels) {
    Drawn two(2, [](Canvas& c) { c.Area({4, 4, 10, 8}).FillRect({1, 1, 3, 2}, kInk); });
    const std::vector<Rect> taken = two.damage.Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], (Rect{10, 10, 14, 12}));
}

TEST(ScaleTwo, ImagesBringTheirOwnPixelsAtTwiceTheSize) {
    // Two images of 2 × 1 logical pixels, each 4 × 2 device pixels all different.
    Image strip(8, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) strip.at(x, y) = 0xFF000000u | static_cast<uint32_t>(0x100 * y + x + 1);
    }
    const ImageList list(strip, 2, 1, 2);
    EXPECT_EQ(list.count(), 2);
    Drawn two(2, [&](Canvas& c) {
        Canvas area = c.Area({3, 3, 20, 15});
        list.Draw(area, 1, {2, 1});
        list.Draw(area, 0, {-1, 5});  // its left column is clipped away
    });
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(two.At(10 + x, 8 + y), strip.at(4 + x, y) & 0xFFFFFF) << x << "," << y;
    }
    EXPECT_EQ(two.At(6, 16), strip.at(2, 0) & 0xFFFFFF);
    EXPECT_EQ(two.At(5, 16), kPaper);
    EXPECT_EQ(two.At(8, 16), kPaper);
}

// The extent of the text's ink, and whether the ink is more than doubled pixels.
struct Ink {
    int width = 0;
    int height = 0;
    bool finerThanDoubled = false;
};

Ink InkOf(const Drawn& d) {
    int left = d.width, right = -1, top = d.height, bottom = -1;
    bool finer = false;
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) {
            if (d.At(x, y) == kBlack) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            finer = finer || d.At(x & ~1, y & ~1) != d.At(x, y);
        }
    }
    return {right - left + 1, bottom - top + 1, finer};
}

TEST(ScaleTwo, TextIsRenderedAtTwiceTheSizeNotBlownUp) {
    std::unique_ptr<Font> one = LoadInfoLineFont(1);
    std::unique_ptr<Font> two = LoadInfoLineFont(2);
    ASSERT_TRUE(one && two);
    const std::string_view text = "MARKS : default";
    // Widths are logical: the info line's rectangle is laid out the same at both scales, give or take hinting.
    EXPECT_NEAR(two->TextWidth(text), one->TextWidth(text), 3);
    EXPECT_EQ(two->lineHeight(), one->lineHeight());
    const auto write = [text](Font& font) {
        return [&font, text](Canvas& c) {
            c.FillRect({0, 0, 4 * kW, kH}, kBlack);
            font.Draw(c, {2, 2}, text, kAqua);
        };
    };
    const Ink a = InkOf(Drawn(1, write(*one), 4 * kW));
    const Ink b = InkOf(Drawn(2, write(*two), 4 * kW));
    EXPECT_NEAR(b.width, 2 * a.width, 6);
    EXPECT_NEAR(b.height, 2 * a.height, 2);
    EXPECT_TRUE(b.finerThanDoubled);
}

TEST(ScaleTwo, TheHostThenTheSettingThenTheScreenChoose) {
    struct Case {
        ScaleSources sources;
        int scale;
    };
    const Case cases[] = {
        {{2.0, 1, 96.0}, 2},
        {{1.0, 2, 192.0}, 1},
        {{1.5, std::nullopt, std::nullopt}, 2},
        {{1.25, 2, 192.0}, 1},
        {{std::nullopt, 2, 96.0}, 2},
        {{std::nullopt, 1, 192.0}, 1},
        {{std::nullopt, std::nullopt, 144.0}, 2},
        {{std::nullopt, std::nullopt, 143.9}, 1},
        {{std::nullopt, std::nullopt, std::nullopt}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseScale(c.sources), c.scale)
            << c.sources.hostFactor.value_or(-1) << " " << c.sources.setting.value_or(-1) << " "
            << c.sources.screenDpi.value_or(-1);
    }
}

// Recording panels see the window's device pixels as their own logical ones.
TEST(ScaleTwo, TheFormMapsTheWindowsPointerBackToEachPanel) {
    Instance instance;
    std::vector<std::string> log;
    EditorForm form(
        instance.instrument(),
        [](const platform::PixelBuffer& buffer, platform::WindowEvents&) {
            return std::make_unique<HeadlessWindow>(buffer);
        },
        [&log](PanelContext&, PanelId id) -> std::unique_ptr<Panel> {
            auto panel = std::make_unique<RecordingPanel>(id, log);
            panel->set_visible(id != PanelId::kPresetList);
            return panel;
        },
        2);
    EXPECT_EQ(form.backBuffer().width, 2 * layout::kFormWidth);
    EXPECT_EQ(form.backBuffer().height, 2 * layout::kFormHeight);
    log.clear();
    const Rect controls = layout::kControls;
    // A press at the control panel's doubled place, a drag out beyond the window's left and top edges.
    form.MouseDown({platform::MouseButton::kLeft, platform::kLeftHeld, 2 * controls.left + 21, 2 * controls.top + 9});
    form.MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, -3, -1});
    form.MouseUp({platform::MouseButton::kLeft, 0, 2 * controls.left - 1, 2 * controls.top});
    const std::string panel = std::to_string(kControls);
    const std::vector<std::string> expected = {
        "down " + panel + " 10,4 8",
        "move " + panel + " " + std::to_string(-2 - controls.left) + "," + std::to_string(-1 - controls.top) + " 8",
        "up " + panel + " -1,0 0",
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace zendrik::testing
