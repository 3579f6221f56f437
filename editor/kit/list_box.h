// SPDX-License-Identifier: GPL-3.0-or-later
// A list of texts drawn in columns, as a multi-column list box shows it:
// entries run down one column, then on in the next. When there are more
// entries than the columns hold, a scroll bar along the bottom edge (and the
// mouse wheel) moves the view a whole column at a time; the bar takes its
// height from the rows. Aqua text on black, the selected entry on dim.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/kit/canvas.h"
#include "editor/kit/font.h"

namespace zendrik {

class ListBox {
public:
    ListBox(int width, int height, int columns, int itemHeight);

    // No entry is selected afterwards, and the first column is at the left.
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& items() const { return items_; }
    void SetItem(int index, std::string_view text);
    void RemoveItem(int index);
    // -1 when no entry is selected.
    int selected() const { return selected_; }
    void Select(int index);

    // Entries per column: one row fewer while the scroll bar is shown.
    int rows() const;
    bool HasScrollBar() const;
    int firstColumn() const { return firstColumn_; }
    // Moves the view by whole columns, no further than the ends.
    void ScrollBy(int columns);

    // The entry under `p` (list coordinates); -1 where there is none.
    int EntryAt(Point p) const;
    // A press on the scroll bar: beside the thumb it moves one column that
    // way, on the thumb it starts a drag. False when `p` is not on the bar.
    bool PressBar(Point p);
    // While the thumb is held: the view follows the mouse column by column.
    void DragBar(Point p);
    void ReleaseBar() { dragging_ = false; }

    void Paint(Canvas& canvas, Font& font) const;

private:
    int columnsFilled() const;
    int lastFirstColumn() const;
    Rect barRect() const;
    Rect thumbRect() const;
    void ClampView();

    int width_;
    int height_;
    int columns_;
    int itemHeight_;
    std::vector<std::string> items_;
    int selected_ = -1;
    int firstColumn_ = 0;
    bool dragging_ = false;
    int grab_ = 0;  // from the thumb's left edge to where it was pressed
};

}  // namespace zendrik
