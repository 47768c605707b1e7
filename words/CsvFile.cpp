// SplitLine and CCsvFile: cutting lines and files into fields and holding the cells that have text.
#include "words/CsvFile.h"

#include "words/CsvCutter.h"
#include "words/CsvLayout.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>

namespace {
// How far a lookup walks on from the last one before it falls back to a binary search.
constexpr std::ptrdiff_t kNearCells = 8;
} // namespace

void SplitLine(CString strLine, CString strDelimiters, CStringList* pFields)
{
    CCsvCutter::Separators separators{};
    for (char ch : strDelimiters.GetView())
        separators[static_cast<unsigned char>(ch)] = true;
    std::string strField;
    CCsvCutter(strLine.GetView(), separators, false)
        .Cut(
            [&](const CCsvField& field) {
                strField.clear();
                field.AppendTo(strField);
                pFields->AddTail(CString(strField));
            },
            [](std::string_view) {});
}

int CStringColumn::GetCount() const
{
    return m_table.m_nRowCount;
}

CString CStringColumn::GetAt(int nRow) const
{
    return m_table.GetCellText(m_nNumber, nRow);
}

CCsvFile::CCsvFile()
{
    Clear();
}

CCsvFile::~CCsvFile()
{
    Clear();
}

BOOL CCsvFile::Parse()
{
    Clear();
    // The whole text, up to a Ctrl-Z: a quoted field may run over several lines, and the layout is
    // decided on the whole file. The cutter takes lines as a text-mode read gives them.
    std::string text;
    constexpr std::size_t kBlock = 256 * 1024;
    Seek(0, CStdioFile::begin);
    for (;;) {
        const std::size_t nHave = text.size();
        text.resize(nHave + kBlock);
        const UINT nRead = Read(text.data() + nHave, static_cast<UINT>(kBlock));
        text.resize(nHave + nRead);
        if (nRead < kBlock)
            break;
    }
    text.resize(std::min(text.find('\x1A'), text.size()));
    const CCsvLayout layout = DecideCsvLayout(text, GetFilePath().GetView());

    // One pass counts the rows, a second fills the cells.
    int nRows = 0;
    int nFirstRowFields = 0;
    CutRows(
        text, layout,
        [&](int nColumn, std::string_view) {
            if (nRows == 0)
                nFirstRowFields = nColumn + 1;
        },
        [&] { nRows += nRows < INT_MAX ? 1 : 0; });
    // Counted wide: more rows than an int holds is refused, not wrapped around.
    if (nRows == INT_MAX)
        throw CFileException(EFBIG, GetFilePath());
    m_nRowCount = nRows;
    // The first row's columns exist even when its fields are all empty.
    for (int k = 0; k < nFirstRowFields; ++k)
        EnsureColumn(k);
    int nRow = 0;
    CutRows(text, layout, [&](int nColumn, std::string_view cell) { StoreCell(nRow, nColumn, cell); }, [&] { ++nRow; });
    return TRUE;
}

void CCsvFile::StoreCell(int nRow, int nColumn, std::string_view cell)
{
    if (EnsureColumn(nColumn) && !cell.empty()) {
        m_strCellText.append(cell);
        m_cells.push_back(Cell{nRow, nColumn, m_strCellText.size()});
    }
}

BOOL CCsvFile::EnsureColumn(int nColumn)
{
    if (HasColumn(nColumn))
        return TRUE;
    if (m_nRowCount == 0 || nColumn != m_nColumnCount)
        return FALSE;
    ++m_nColumnCount;
    return TRUE;
}

CString CCsvFile::GetCellText(int nColumn, int nRow) const
{
    const std::pair key{nRow, nColumn};
    auto before = [](const Cell& cell, const std::pair<int, int>& target) {
        return std::pair{cell.nRow, cell.nColumn} < target;
    };
    // The loader reads row after row, so the cell wanted is usually a step or two past the last one.
    auto it = m_cells.begin() + static_cast<std::ptrdiff_t>(std::min(m_nLookupHint, m_cells.size()));
    if (it != m_cells.begin() && !before(*std::prev(it), key)) {
        it = std::lower_bound(m_cells.begin(), it, key, before);
    } else {
        const auto nearEnd = m_cells.end() - it > kNearCells ? it + kNearCells : m_cells.end();
        while (it != nearEnd && before(*it, key))
            ++it;
        if (it == nearEnd)
            it = std::lower_bound(it, m_cells.end(), key, before);
    }
    m_nLookupHint = static_cast<std::size_t>(it - m_cells.begin());
    if (it == m_cells.end() || it->nRow != nRow || it->nColumn != nColumn)
        return CString();
    const std::size_t nStart = it == m_cells.begin() ? 0 : std::prev(it)->nEnd;
    return CString(std::string_view(m_strCellText).substr(nStart, it->nEnd - nStart));
}

CString CCsvFile::GetCell(int nColumn, int nRow)
{
    if (!EnsureColumn(nColumn))
        return CString();
    return GetCellText(nColumn, nRow);
}

CStringColumn* CCsvFile::GetColumn(int nColumn)
{
    if (!EnsureColumn(nColumn))
        return nullptr;
    std::unique_ptr<CStringColumn>& pColumn = m_Columns[nColumn];
    if (!pColumn)
        pColumn = std::make_unique<CStringColumn>(*this, nColumn);
    return pColumn.get();
}

int CCsvFile::GetColumnLength(int nColumn)
{
    return EnsureColumn(nColumn) ? m_nRowCount : 0;
}

BOOL CCsvFile::HasColumn(int nColumn) const
{
    // Columns are numbered 0, 1, 2, ... in the order they were made, so this is a range check.
    return nColumn >= 0 && nColumn < m_nColumnCount;
}

int CCsvFile::GetMaxRows() const
{
    return m_nColumnCount > 0 ? m_nRowCount : 0;
}

void CCsvFile::Clear()
{
    m_Columns.clear();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_strCellText.clear();
    m_strCellText.shrink_to_fit();
    m_nColumnCount = 0;
    m_nRowCount = 0;
    m_nLookupHint = 0;
}
