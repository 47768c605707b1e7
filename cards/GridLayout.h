// CGridLayout: divides a rectangle into equal cells and hands out a cell's rectangle by column and row.
#pragma once

#include "core/LockedList.h"
#include "core/Rect.h"

class CGridLayout {
public:
    explicit CGridLayout(RECT rcBounds);
    CGridLayout(const CGridLayout&) = delete;
    CGridLayout& operator=(const CGridLayout&) = delete;
    virtual ~CGridLayout();

    // A count below 1 keeps the grid as it was.
    void Build(int nCols, int nRows);
    // Only the combined index nCol + nRow * columns is checked; a cell that does not exist is empty.
    RECT GetCellRect(int nCol, int nRow);
    int GetLeft() const { return m_rcBounds.left; }
    int GetTop() const { return m_rcBounds.top; }

private:
    RECT m_rcBounds;
    int m_nCols = 0;
    int m_nRows = 0;
    CLockedList<RECT> m_cells;
};
