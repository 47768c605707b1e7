// CWordEntry's texts: five cells of one row, seen in the list's text or copied.
#include "words/WordEntry.h"

#include <cstring>
#include <string>
#include <utility>

void CWordEntry::Reset()
{
    m_text = CSharedTextRef();
    m_nPlace = 0;
    m_nExtra = 0;
}

CString CWordEntry::GetText(int nColumn) const
{
    return CString(m_text.Share(), GetCell(nColumn));
}

std::string_view CWordEntry::GetCell(int nColumn) const
{
    const auto nCells = static_cast<int>(m_nPlace & ((1U << kCellBits) - 1));
    if (nColumn >= nCells)
        return {};
    // Each cell ends in a zero byte, so the walk to the one asked for needs no stored lengths.
    const char* pCell = m_text.Get().data() + (m_nPlace >> kCellBits);
    for (int k = 0; k < nColumn; ++k)
        pCell += std::strlen(pCell) + 1;
    return std::string_view(pCell);
}

void CWordEntry::CopyCellsOf(const CSharedText& text, std::size_t nRowStart, int nCells)
{
    std::array<std::string_view, kCells> cells{};
    const char* pCell = text.Get().data() + nRowStart;
    for (int k = 0; k < nCells; ++k) {
        cells[static_cast<std::size_t>(k)] = std::string_view(pCell);
        pCell += cells[static_cast<std::size_t>(k)].size() + 1;
    }
    CopyCells(cells);
}

void CWordEntry::CopyCells(const std::array<std::string_view, kCells>& cells)
{
    // Each cell ended by a zero byte, so that the texts given out share this copy.
    std::string row;
    for (int k = 0; k < kCells; ++k) {
        if (k > 0)
            row += '\0';
        row.append(cells[static_cast<std::size_t>(k)]);
    }
    m_text = CSharedTextRef::Holding(CSharedText(std::move(row)));
    m_nPlace = kCells;
}

void CWordEntry::SetCell(int nColumn, const CString& strText)
{
    std::array<std::string_view, kCells> cells;
    for (int k = 0; k < kCells; ++k)
        cells[static_cast<std::size_t>(k)] = k == nColumn ? strText.GetView() : GetCell(k);
    // The new copy is made from the old one before the old one goes.
    CopyCells(cells);
}

// A million entries are 16 MB: every byte here is paid a million times.
static_assert(sizeof(void*) != 8 || sizeof(CWordEntry) == 16);
