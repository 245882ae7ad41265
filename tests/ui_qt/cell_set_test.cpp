/*
 * Tests for CellSet, a set of integer grid points: contains() is true only for inserted points,
 * never for other points in or around the box they span, and clear() empties the set so later
 * inserts start fresh.
 */
#include "ui_qt/cell_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui_qt::CellSet;

TEST(CellSet, HoldsExactlyTheInsertedCellsAtTheEdgesOfTheirBoxAndWithin)
{
    CellSet cells;
    cells.insert(QPoint(-3, 2));
    cells.insert(QPoint(5, -1));
    struct Case {
        QPoint cell;
        bool held;
    };
    // Box corners such as (-3,-1) and points one step past each edge must all read as not held.
    const Case cases[] = {
        {QPoint(-3, 2), true},  {QPoint(5, -1), true},  {QPoint(0, 0), false},  {QPoint(-3, -1), false},
        {QPoint(-4, 2), false}, {QPoint(6, -1), false}, {QPoint(5, -2), false}, {QPoint(-3, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x()) + "," + std::to_string(c.cell.y()));
        EXPECT_EQ(cells.contains(c.cell), c.held);
    }
}

TEST(CellSet, ClearingForgetsEveryCellAndTheBox)
{
    CellSet cells;
    cells.insert(QPoint(1, 1));
    cells.clear();
    EXPECT_FALSE(cells.contains(QPoint(1, 1)));
    // Inserting after clear checks that the set works again with nothing left over from before.
    cells.insert(QPoint(4, 4));
    EXPECT_FALSE(cells.contains(QPoint(1, 1)));
    EXPECT_TRUE(cells.contains(QPoint(4, 4)));
}

}  // namespace
