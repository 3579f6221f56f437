// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/list_box.h"

#include <algorithm>

namespace zendrik {

namespace {

// Lays out texts column by column, finds the entry under a point and scrolls by whole columns.
// Nothing of the layout is stored except firstColumn_: HasScrollBar decides rows, rows decides
// columnsFilled, and that gives lastFirstColumn. Paint and EntryAt use the same arithmetic, so
// they must change together. A thumb drag runs from PressBar through DragBar until ReleaseBar.
constexpr int kBarHeight = 12;
constexpr int kMinThumbWidth = 16;
constexpr int kTextIndent = 2;

}  // namespace

ListBox::ListBox(int width, int height, int columns, int itemHeight)
    : width_(width), height_(height), columns_(columns), itemHeight_(itemHeight) {}

void ListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    selected_ = -1;
    firstColumn_ = 0;
    dragging_ = false;
}

void ListBox::SetItem(int index, std::string_view text) {
    if (index >= 0 && index < static_cast<int>(items_.size())) items_[static_cast<size_t>(index)] = text;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    items_.erase(items_.begin() + index);
    // The selection stays with its entry: with 5 selected, removing 2 makes it 4, and removing 5
    // clears it.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    // Fewer entries can mean fewer columns, or no bar and so more rows, which may leave the view
    // past the end.
    ClampView();
}

void ListBox::Select(int index) { selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1; }

// Counts capacity as if there were no bar, since rows() itself depends on this answer. With height
// 100, item height 16 and 3 columns, 18 entries fit; the 19th brings the bar and leaves (100 - 12)
// / 16 = 5 rows.
bool ListBox::HasScrollBar() const { return static_cast<int>(items_.size()) > height_ / itemHeight_ * columns_; }

int ListBox::rows() const {
    const int space = HasScrollBar() ? height_ - kBarHeight : height_;
    // At least one row, because columnsFilled divides by this.
    return std::max(1, space / itemHeight_);
}

int ListBox::columnsFilled() const {
    const int n = static_cast<int>(items_.size());
    // Rounds up: 19 entries in 5 rows fill 23 / 5 = 4 columns.
    return (n + rows() - 1) / rows();
}

int ListBox::lastFirstColumn() const { return std::max(0, columnsFilled() - columns_); }

void ListBox::ClampView() { firstColumn_ = std::clamp(firstColumn_, 0, lastFirstColumn()); }

void ListBox::ScrollBy(int columns) {
    firstColumn_ += columns;
    ClampView();
}

int ListBox::EntryAt(Point p) const {
    const int columnWidth = width_ / columns_;
    // Pixels left over when the width does not divide evenly belong to no column.
    if (p.x < 0 || p.y < 0 || p.x >= columnWidth * columns_ || p.y >= rows() * itemHeight_) return -1;
    const int index = (firstColumn_ + p.x / columnWidth) * rows() + p.y / itemHeight_;
    return index < static_cast<int>(items_.size()) ? index : -1;
}

Rect ListBox::barRect() const { return {0, height_ - kBarHeight, width_, height_}; }

Rect ListBox::thumbRect() const {
    const Rect bar = barRect();
    // The thumb's share of the bar is that of the visible columns: 300 pixels with 3 of 4 columns
    // give 225. The inner max keeps it from outgrowing the bar when few columns are filled.
    const int thumb = std::max(kMinThumbWidth, bar.width() * columns_ / std::max(columns_, columnsFilled()));
    const int last = lastFirstColumn();
    const int left = last == 0 ? 0 : (bar.width() - thumb) * firstColumn_ / last;
    return {left, bar.top, left + thumb, bar.bottom};
}

bool ListBox::PressBar(Point p) {
    if (!HasScrollBar() || !barRect().contains(p)) return false;
    const Rect thumb = thumbRect();
    if (p.x < thumb.left) {
        ScrollBy(-1);
    } else if (p.x >= thumb.right) {
        ScrollBy(1);
    } else {
        dragging_ = true;
        grab_ = p.x - thumb.left;
    }
    return true;
}

void ListBox::DragBar(Point p) {
    if (!dragging_) return;
    const int travel = width_ - thumbRect().width();
    if (travel <= 0) return;
    // With travel 75 and one column to scroll, a left edge at 37 gives 149 / 150 = 0 and one at 38
    // gives 151 / 150 = 1.
    const int last = lastFirstColumn();
    // The nearest column to where the thumb's left edge would be.
    firstColumn_ = ((p.x - grab_) * last * 2 + travel) / (travel * 2);
    // The pointer may be beyond either end of the bar during a drag.
    ClampView();
}

void ListBox::Paint(Canvas& canvas, Font& font) const {
    canvas.FillRect({0, 0, width_, height_}, kBlack);
    const int columnWidth = width_ / columns_;
    const int textTop = (itemHeight_ - font.lineHeight()) / 2;
    const int perColumn = rows();
    for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < perColumn; ++r) {
            const int index = (firstColumn_ + c) * perColumn + r;
            if (index >= static_cast<int>(items_.size())) break;
            const Rect cell = RectAt(c * columnWidth, r * itemHeight_, columnWidth, itemHeight_);
            if (index == selected_) canvas.FillRect(cell, kColDim);
            // Clipping keeps a long text out of the next column.
            Canvas inCell = canvas.Clipped(cell);
            font.Draw(inCell, {cell.left + kTextIndent, cell.top + textTop}, items_[static_cast<size_t>(index)], kAqua);
        }
    }
    if (!HasScrollBar()) return;
    canvas.FillRect(barRect(), kColDim);
    canvas.FillRect(thumbRect(), kColBright);
}

}  // namespace zendrik
