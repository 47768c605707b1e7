// CWordEntry's texts: five cells of one row, viewed or copied.
#include "words/WordEntry.h"

#include <cstring>

namespace {
// Empty cells one separator apart, as a row of commas would give them.
constexpr CWordEntry::CellEnds kEmptyEnds{0, 1, 2, 3, 4};
} // namespace

void CWordEntry::Reset()
{
    m_pRow = nullptr;
    m_nEnds = kEmptyEnds;
    m_pOwnCells.reset();
    m_nExtra = 0;
}

std::string_view CWordEntry::GetCell(int nColumn) const
{
    const std::uint32_t nStart = nColumn == 0 ? 0 : m_nEnds[nColumn - 1] + 1;
    const std::uint32_t nEnd = m_nEnds[nColumn];
    if (nEnd <= nStart)
        return {};
    return std::string_view(m_pRow + nStart, nEnd - nStart);
}

void CWordEntry::SetCells(const char* pRow, const CellEnds& nEnds)
{
    m_pOwnCells.reset();
    m_pRow = pRow;
    m_nEnds = nEnds;
}

void CWordEntry::CopyCells(const std::array<std::string_view, kCells>& cells)
{
    std::size_t nLength = 0;
    for (std::string_view cell : cells)
        nLength += cell.size() + 1;
    auto pCells = std::make_unique<char[]>(nLength);
    CellEnds nEnds{};
    std::uint32_t nEnd = 0;
    for (int k = 0; k < kCells; ++k) {
        if (k > 0)
            pCells[nEnd++] = ',';
        const std::string_view cell = cells[static_cast<std::size_t>(k)];
        if (!cell.empty())
            std::memcpy(pCells.get() + nEnd, cell.data(), cell.size());
        nEnd += static_cast<std::uint32_t>(cell.size());
        nEnds[static_cast<std::size_t>(k)] = nEnd;
    }
    m_pRow = pCells.get();
    m_nEnds = nEnds;
    m_pOwnCells = std::move(pCells);
}

void CWordEntry::SetCell(int nColumn, const CString& strText)
{
    std::array<std::string_view, kCells> cells;
    for (int k = 0; k < kCells; ++k)
        cells[static_cast<std::size_t>(k)] = k == nColumn ? std::string_view(strText.GetStdString()) : GetCell(k);
    // The new copy is made from the old one before the old one goes.
    CopyCells(cells);
}

// A million entries are 40 MB: every byte here is paid a million times.
static_assert(sizeof(void*) != 8 || sizeof(CWordEntry) == 40);
