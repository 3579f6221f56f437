// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zendrik {

namespace {

// Rasterises lines, fills, polygons, images and glyph masks into a shared 32-bit buffer. Shapes
// arrive in the canvas's own logical coordinates, are shifted by the origin, cut to the clip, and
// only then multiplied by the scale; glyph masks arrive in device pixels already. The changed area
// goes to the damage list on the way. Area and Clipped return copies that write to the same pixels
// and damage list, so both must outlive them. Pen and position persist between calls, so the pen
// is set before an outline is drawn.
uint32_t Blend(uint32_t under, uint32_t over, uint32_t alpha) {
    const uint32_t keep = 255 - alpha;
    // Red and blue share one multiplication: the weights add up to 255, so a channel reaches at
    // most 255 × 255 + 128 = 65153, which fits in 16 bits and cannot carry from blue into red.
    const uint32_t rb = ((over & 0xFF00FF) * alpha + (under & 0xFF00FF) * keep + 0x800080) >> 8;
    const uint32_t g = ((over & 0x00FF00) * alpha + (under & 0x00FF00) * keep + 0x008000) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// Where the scan line at height y + 0.5 crosses the polygon's edges, in order.
std::vector<double> Crossings(std::span<const Point> points, int y) {
    std::vector<double> xs;
    const double yc = y + 0.5;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        if (a.y == b.y) continue;
        // Vertices have whole y values and yc ends in .5, so a scan line never meets a vertex: an
        // edge from y 2 to y 5 is crossed on rows 2, 3 and 4.
        if (yc < std::min(a.y, b.y) || yc >= std::max(a.y, b.y)) continue;
        xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

}  // namespace

Canvas::Canvas(Surface surface, DamageList* damage, int scale)
    : surface_(surface), damage_(damage), scale_(scale), clip_{0, 0, surface.width / scale, surface.height / scale} {}

Canvas Canvas::Area(const Rect& area) const {
    Canvas c = *this;
    c.origin_ = {origin_.x + area.left, origin_.y + area.top};
    // Intersecting with the current clip means a nested area can only shrink it, never reach
    // outside its parent.
    c.clip_ = Intersection(clip_, area.moved(origin_.x, origin_.y));
    return c;
}

Canvas Canvas::Clipped(const Rect& clip) const {
    Canvas c = *this;
    c.clip_ = Intersection(clip_, clip.moved(origin_.x, origin_.y));
    return c;
}

void Canvas::SetPen(Rgb color, PenMode mode) {
    pen_ = color;
    mode_ = mode;
}

void Canvas::Note(const Rect& surfaceRect) {
    if (damage_) damage_->Add(Device(Intersection(surfaceRect, clip_)));
}

void Canvas::Plot(int x, int y) {
    // The only bounds test before the write. It suffices because the clip starts as the whole
    // surface and is only ever intersected after that.
    if (!clip_.contains({x, y})) return;
    // Copies, since the pixel writes could alias the members.
    const int scale = scale_;
    const uint32_t pen = pen_;
    const bool exclusiveOr = mode_ == PenMode::kXor;
    uint32_t* pixel = Row(y * scale) + x * scale;
    if (scale == 1) {
        *pixel = exclusiveOr ? *pixel ^ pen : pen;
        return;
    }
    for (int dy = 0; dy < scale; ++dy, pixel += surface_.width) {
        for (int dx = 0; dx < scale; ++dx) pixel[dx] = exclusiveOr ? pixel[dx] ^ pen : pen;
    }
}

void Canvas::LineTo(Point p) {
    // Bresenham from the current position; the end point is left out.
    int x = position_.x + origin_.x;
    int y = position_.y + origin_.y;
    const int x1 = p.x + origin_.x;
    const int y1 = p.y + origin_.y;
    Note({std::min(x, x1), std::min(y, y1), std::max(x, x1) + 1, std::max(y, y1) + 1});
    const int dx = std::abs(x1 - x);
    const int dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1;
    const int sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    // From (0, 0) to (3, 1) the error starts at 2 and the plotted pixels are (0, 0), (1, 0) and
    // (2, 1); the loop ends on (3, 1) without plotting it.
    while (x != x1 || y != y1) {
        Plot(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    // Kept without the origin, since the next LineTo adds it again.
    position_ = p;
}

void Canvas::FillRect(const Rect& rect, Rgb color) {
    const Rect r = Intersection(rect.moved(origin_.x, origin_.y), clip_);
    if (r.empty()) return;
    Note(r);
    const Rect d = Device(r);
    for (int y = d.top; y < d.bottom; ++y) std::fill(Row(y) + d.left, Row(y) + d.right, color);
}

void Canvas::FrameRect(const Rect& rect, Rgb color) {
    if (rect.empty()) return;
    FillRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void Canvas::Rectangle(const Rect& rect, Rgb fill) {
    if (rect.empty()) return;
    FillRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, fill);
    const Point corners[] = {{rect.left, rect.top},
                             {rect.right - 1, rect.top},
                             {rect.right - 1, rect.bottom - 1},
                             {rect.left, rect.bottom - 1}};
    // Starting at the last corner closes the outline. As each line omits its end point, every
    // corner is plotted once, which matters in exclusive-or mode, where a second plot would erase
    // it.
    MoveTo(corners[3]);
    for (const Point& corner : corners) LineTo(corner);
}

void Canvas::Polygon(std::span<const Point> points, Rgb fill) {
    if (points.empty()) return;
    int top = points[0].y;
    int bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = top; y < bottom; ++y) {
        const std::vector<double> xs = Crossings(points, y);
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixels whose centres lie between the crossings.
            const int from = static_cast<int>(std::ceil(xs[i] - 0.5));
            // Crossings at 2.5 and 6.2 give from 2 and to 6, filling pixels 2 to 5. A centre
            // exactly on the left crossing counts and one on the right does not, so shapes sharing
            // an edge do not both fill it.
            const int to = static_cast<int>(std::ceil(xs[i + 1] - 0.5));
            FillRect({from, y, to, y + 1}, fill);
        }
    }
    MoveTo(points.back());
    for (const Point& p : points) LineTo(p);
}

void Canvas::DrawImage(const Image& image, const Rect& source, Point at) {
    const Rect src = Intersection(source, {0, 0, image.width / scale_, image.height / scale_});
    // Uses source.left, not the trimmed src.left, so a source reaching outside the image keeps its
    // place: left -3 drawn at 10 puts image column 0 at 13.
    const int dx = at.x + origin_.x - source.left;
    const int dy = at.y + origin_.y - source.top;
    const Rect r = Intersection(src.moved(dx, dy), clip_);
    if (r.empty()) return;
    Note(r);
    const Rect d = Device(r);
    for (int y = d.top; y < d.bottom; ++y) {
        uint32_t* row = Row(y);
        // Shifted back by the image's position so that the destination column x indexes it
        // directly: at scale 1 with dx 10, from[10] is the row's first pixel.
        const uint32_t* from = image.pixels.data() + static_cast<size_t>(y - dy * scale_) * image.width - dx * scale_;
        for (int x = d.left; x < d.right; ++x) {
            const uint32_t argb = from[x];
            const uint32_t alpha = argb >> 24;
            if (alpha == 255) {
                // The mask drops the alpha byte, keeping the buffer at 0x00RRGGBB.
                row[x] = argb & 0xFFFFFF;
            } else if (alpha != 0) {
                row[x] = Blend(row[x], argb & 0xFFFFFF, alpha);
            }
        }
    }
}

void Canvas::BlendCoverage(Point deviceAt, const uint8_t* coverage, int width, int height, int pitch, Rgb color) {
    // Only the origin is logical and needs scaling: origin 8 at scale 2 with deviceAt.x 3 gives
    // 19.
    const int dx = deviceAt.x + origin_.x * scale_;
    const int dy = deviceAt.y + origin_.y * scale_;
    const Rect r = Intersection(Rect{dx, dy, dx + width, dy + height}, Device(clip_));
    if (r.empty()) return;
    if (damage_) damage_->Add(r);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = Row(y);
        // Rows are pitch bytes apart, which may differ from width; subtracting dx lets x index the
        // mask directly.
        const uint8_t* mask = coverage + static_cast<ptrdiff_t>(y - dy) * pitch - dx;
        for (int x = r.left; x < r.right; ++x) {
            if (mask[x] != 0) row[x] = Blend(row[x], color, mask[x]);
        }
    }
}

Rgb Canvas::PixelAt(Point p) const {
    const int x = (p.x + origin_.x) * scale_;
    const int y = (p.y + origin_.y) * scale_;
    // Tested against the surface, not the clip, so pixels outside this canvas's area can be read
    // too; beyond the buffer the answer is black.
    if (x < 0 || y < 0 || x >= surface_.width || y >= surface_.height) return kBlack;
    return Row(y)[x];
}

}  // namespace zendrik
