// The grid's cells: truncated equal sizes, leftover pixels as gaps, rebuilds and missing cells.
#include "cards/GridLayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const RECT& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

TEST(GridLayout, Build_DividesBoundsIntoEqualCellsRowByRow)
{
    struct Case {
        RECT bounds;
        int nCols;
        int nRows;
        std::vector<RECT> cells;
        const char* why;
    } cases[] = {
        {{0, 0, 100, 50}, 3, 2,
         {{0, 0, 33, 25}, {33, 0, 66, 25}, {66, 0, 99, 25}, {0, 25, 33, 50}, {33, 25, 66, 50}, {66, 25, 99, 50}},
         "one pixel left over: the column x = 99 stays uncovered"},
        {{0, 0, 101, 50}, 3, 1, {{0, 0, 33, 50}, {33, 0, 66, 50}, {67, 0, 100, 50}},
         "two pixels left over: x = 66 and x = 100 stay uncovered"},
        {{10, 10, 411, 461}, 2, 5,
         {{10, 10, 210, 100}, {210, 10, 410, 100}, {10, 100, 210, 190}, {210, 100, 410, 190},
          {10, 190, 210, 280}, {210, 190, 410, 280}, {10, 280, 210, 370}, {210, 280, 410, 370},
          {10, 370, 210, 460}, {210, 370, 410, 460}},
         "the board's grid, offset from the origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGridLayout grid(c.bounds);
        grid.Build(c.nCols, c.nRows);
        for (int index = 0; index < static_cast<int>(c.cells.size()); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(grid.GetCellRect(index % c.nCols, index / c.nCols), c.cells[static_cast<std::size_t>(index)]);
        }
    }
}

TEST(GridLayout, Build_WithCountBelowOneKeepsGridAndRebuildReplacesIt)
{
    CGridLayout grid(RECT{10, 10, 411, 461});
    grid.Build(2, 5);
    const RECT corner{210, 370, 410, 460};
    grid.Build(0, 5);
    grid.Build(2, -1);
    EXPECT_EQ(grid.GetCellRect(1, 4), corner) << "invalid counts change nothing";
    EXPECT_EQ(grid.GetCellRect(2, 0), grid.GetCellRect(0, 1)) << "only the combined index is checked";

    grid.Build(4, 1);
    EXPECT_EQ(grid.GetCellRect(3, 0), (RECT{310, 10, 410, 461})) << "the new column count is used";
    EXPECT_EQ(grid.GetCellRect(1, 4), RECT{}) << "the old cells are gone";
}

TEST(GridLayout, GetCellRect_ForMissingCellIsEmpty)
{
    CGridLayout unbuilt(RECT{0, 0, 100, 100});
    EXPECT_EQ(unbuilt.GetCellRect(0, 0), RECT{}) << "before any Build";

    CGridLayout grid(RECT{0, 0, 100, 100});
    grid.Build(2, 2);
    struct Case {
        int nCol;
        int nRow;
        const char* why;
    } cases[] = {
        {-1, 0, "negative index"},
        {0, 2, "past the last cell"},
        {0, -1, "negative row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(grid.GetCellRect(c.nCol, c.nRow), RECT{});
    }
}
