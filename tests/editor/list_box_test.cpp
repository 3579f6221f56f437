// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's multi-column list box on its own: where entries lie, how the view
// scrolls by columns once they overflow, and the scroll bar's thumb.
#include "editor/kit/list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zendrik {
namespace {

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(std::to_string(i));
    return items;
}

// The preset list's shape: 686 x 129, 5 columns of 137 pixels, rows of 14.
ListBox PresetShaped(int count) {
    ListBox list(686, 129, 5, 14);
    list.SetItems(Numbered(count));
    return list;
}

TEST(ListBox, FortyFiveEntriesFitAndTheFortySixthBringsTheBarAndTakesARow) {
    ListBox fits = PresetShaped(45);
    EXPECT_FALSE(fits.HasScrollBar());
    EXPECT_EQ(fits.rows(), 9);
    EXPECT_EQ(fits.EntryAt({4 * 137 + 5, 8 * 14 + 3}), 44);
    EXPECT_EQ(fits.EntryAt({685, 5}), -1);  // the pixel beyond the last whole column
    fits.ScrollBy(1);
    EXPECT_EQ(fits.firstColumn(), 0);

    ListBox over = PresetShaped(46);
    EXPECT_TRUE(over.HasScrollBar());
    EXPECT_EQ(over.rows(), 8);
    EXPECT_EQ(over.EntryAt({5, 8 * 14 + 3}), -1);  // the bar's rows hold no entry
    over.ScrollBy(5);
    EXPECT_EQ(over.firstColumn(), 1);  // 46 entries fill 6 columns of 8
    EXPECT_EQ(over.EntryAt({4 * 137 + 5, 5 * 14 + 3}), 45);
    EXPECT_EQ(over.EntryAt({4 * 137 + 5, 6 * 14 + 3}), -1);
}

TEST(ListBox, TheThumbDragsTheViewColumnByColumn) {
    ListBox list = PresetShaped(200);  // 25 columns, 20 first columns to scroll through
    const int barY = 129 - 3;
    EXPECT_TRUE(list.PressBar({2, barY}));  // on the thumb at the left end
    list.DragBar({686, barY});
    EXPECT_EQ(list.firstColumn(), 20);
    list.DragBar({-300, barY});
    EXPECT_EQ(list.firstColumn(), 0);
    list.ReleaseBar();
    list.DragBar({686, barY});
    EXPECT_EQ(list.firstColumn(), 0);         // released: moves no more
    EXPECT_TRUE(list.PressBar({600, barY}));  // right of the thumb: one column on
    EXPECT_EQ(list.firstColumn(), 1);
    EXPECT_FALSE(list.PressBar({600, 50}));
}

TEST(ListBox, RemovingAnEntryKeepsTheSelectionOnItsEntryAndTheViewInRange) {
    ListBox list = PresetShaped(50);
    list.ScrollBy(2);
    ASSERT_EQ(list.firstColumn(), 2);
    list.Select(40);
    list.RemoveItem(3);
    EXPECT_EQ(list.selected(), 39);
    EXPECT_EQ(list.items()[39], "40");
    list.RemoveItem(39);
    EXPECT_EQ(list.selected(), -1);
    for (int i = 0; i < 10; ++i) list.RemoveItem(0);
    EXPECT_FALSE(list.HasScrollBar());
    EXPECT_EQ(list.firstColumn(), 0);
}

}  // namespace
}  // namespace zendrik
