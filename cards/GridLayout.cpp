// The grid's cells: equal truncated sizes, each edge at the truncated exact fraction of the bounds,
// so that neighbours never overlap and the leftover pixels fall as one-pixel gaps.
#include "cards/GridLayout.h"

#include <cstdint>

CGridLayout::CGridLayout(RECT rcBounds) : m_rcBounds(rcBounds) {}

CGridLayout::~CGridLayout()
{
    m_cells.RemoveAll();
}

void CGridLayout::Build(int nCols, int nRows)
{
    if (nCols < 1 || nRows < 1)
        return;
    m_cells.RemoveAll();
    m_nCols = nCols;
    m_nRows = nRows;

    // 64-bit so that the products cannot overflow on absurd bounds; the results fit in 32 bits.
    const std::int64_t width = std::int64_t{m_rcBounds.right} - m_rcBounds.left;
    const std::int64_t height = std::int64_t{m_rcBounds.bottom} - m_rcBounds.top;
    const std::int64_t cellWidth = width / nCols;
    const std::int64_t cellHeight = height / nRows;
    for (int i = 0; i < nRows; ++i) {
        for (int j = 0; j < nCols; ++j) {
            RECT* pCell = m_cells.AddNew();
            const std::int64_t left = GetLeft() + width * j / nCols;
            const std::int64_t top = GetTop() + height * i / nRows;
            SetRect(pCell, static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + cellWidth),
                    static_cast<int>(top + cellHeight));
        }
    }
}

RECT CGridLayout::GetCellRect(int nCol, int nRow)
{
    RECT rc;
    const std::int64_t index = std::int64_t{nCol} + std::int64_t{nRow} * m_nCols;
    if (index < 0 || index >= m_cells.GetCount())
        return rc;
    if (const RECT* pCell = m_cells.GetAt(static_cast<int>(index)))
        rc = *pCell;
    return rc;
}
