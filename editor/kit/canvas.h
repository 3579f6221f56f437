// SPDX-License-Identifier: GPL-3.0-or-later
// The raster canvas every panel draws with, over a 32-bit back buffer
// (0x00RRGGBB per pixel). The rules are those of Windows GDI: fills leave out
// the right and bottom edges, lines leave out their end point, frames are
// one-pixel outlines, polygons are filled and outlined, and the pen draws in
// copy or exclusive-or mode. A canvas can stand for one area of the buffer,
// with that area's top-left as (0, 0) and everything outside it clipped.
// At scale 2 every coordinate is a logical pixel of 2 × 2 device pixels of
// the buffer, so panels draw the same calls at either scale; images then hold
// two device pixels per logical one, and text is placed in device pixels.
#pragma once

#include <cstdint>
#include <span>

#include "editor/kit/damage_list.h"
#include "editor/kit/geometry.h"
#include "editor/kit/image.h"
#include "editor/kit/palette.h"

namespace zendrik {

struct Surface {
    uint32_t* pixels;
    int width;
    int height;
};

enum class PenMode { kCopy, kXor };

class Canvas {
public:
    // The whole surface (in device pixels); what is drawn is noted in `damage`, in device
    // pixels, when one is given. `scale` is 1 or 2 device pixels per logical pixel.
    explicit Canvas(Surface surface, DamageList* damage = nullptr, int scale = 1);

    int scale() const { return scale_; }

    // A canvas for `area` (in this canvas's coordinates), clipped to it.
    Canvas Area(const Rect& area) const;
    // The same coordinates, drawing only inside `clip`.
    Canvas Clipped(const Rect& clip) const;

    void SetPen(Rgb color, PenMode mode = PenMode::kCopy);
    void MoveTo(Point p) { position_ = p; }
    // From the current position to `p`, without `p`; `p` becomes the current position.
    void LineTo(Point p);
    void Line(Point from, Point to) {
        MoveTo(from);
        LineTo(to);
    }

    void FillRect(const Rect& rect, Rgb color);
    void FrameRect(const Rect& rect, Rgb color);
    // Outline with the pen, inside filled with `fill`.
    void Rectangle(const Rect& rect, Rgb fill);
    // Filled with `fill` (alternate rule), then outlined with the pen, closing edge included.
    void Polygon(std::span<const Point> points, Rgb fill);

    // Draws `source` of `image` with its top-left at `at`, blending by the image's alpha.
    // The image holds scale() device pixels per logical pixel; `source` is logical.
    void DrawImage(const Image& image, const Rect& source, Point at);
    void DrawImage(const Image& image, Point at) {
        DrawImage(image, {0, 0, image.width / scale_, image.height / scale_}, at);
    }
    // Colours pixels by a coverage mask (0 none .. 255 full), as text glyphs are drawn.
    // `deviceAt` counts device pixels from this canvas's (0, 0).
    void BlendCoverage(Point deviceAt, const uint8_t* coverage, int width, int height, int pitch, Rgb color);

    // The top-left device pixel of logical pixel `p`.
    Rgb PixelAt(Point p) const;
    Rect clip() const { return clip_.moved(-origin_.x, -origin_.y); }

private:
    void Plot(int x, int y);  // logical surface coordinates, pen colour and mode
    void Note(const Rect& surfaceRect);
    Rect Device(const Rect& r) const { return {r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_}; }
    uint32_t* Row(int deviceY) const { return surface_.pixels + static_cast<size_t>(deviceY) * surface_.width; }

    Surface surface_;
    DamageList* damage_;
    int scale_;
    Point origin_{0, 0};  // this canvas's (0, 0) on the surface, logical
    Rect clip_;           // on the surface, logical
    Rgb pen_ = kBlack;
    PenMode mode_ = PenMode::kCopy;
    Point position_{0, 0};
};

}  // namespace zendrik
