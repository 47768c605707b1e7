// The deal order: the default rows, the pass through every row with the missed rows first, and the
// line that tells the player where the next deal starts.
#include "words/DealOrder.h"

#include "core/Translate.h"

#include <algorithm>
#include <string>

namespace {
// A longer file name is cut: the line must fit the strip under the board.
constexpr std::size_t kMaxNameChars = 24;

bool Contains(const std::vector<int>& rows, int nRow)
{
    return std::find(rows.begin(), rows.end(), nRow) != rows.end();
}

// UTF-8 characters counted by their first bytes; a name in another code is cut by its bytes as if.
std::string ShortName(const std::string& name)
{
    const auto isFirstByte = [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; };
    if (static_cast<std::size_t>(std::count_if(name.begin(), name.end(), isFirstByte)) <= kMaxNameChars)
        return name;
    std::size_t nChars = 0;
    std::size_t nCut = 0;
    while (nCut < name.size() && !(isFirstByte(name[nCut]) && nChars++ == kMaxNameChars - 1))
        ++nCut;
    return name.substr(0, nCut) + "…";
}

// "6–10", "11–12, 1–3": the rows in the order dealt, each run of neighbours as one range, from 1.
std::string RangesOf(const std::vector<int>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t nEnd = i + 1;
        while (nEnd < rows.size() && rows[nEnd] == rows[nEnd - 1] + 1)
            ++nEnd;
        if (!text.empty())
            text += ", ";
        text += std::to_string(rows[i] + 1);
        if (nEnd - i > 1)
            text += "–" + std::to_string(rows[nEnd - 1] + 1);
        i = nEnd;
    }
    return text;
}
} // namespace

void CDealOrder::SetList(int nRows, RowIsEmpty fnRowIsEmpty, const ListPlace& place)
{
    m_nRows = std::max(nRows, 0);
    m_fnRowIsEmpty = std::move(fnRowIsEmpty);
    m_place = place;
    m_dealt.clear();
    m_bDealtInTurn = false;
}

std::vector<int> CDealOrder::Plan(int* pnNextRow) const
{
    std::vector<int> rows;
    *pnNextRow = m_place.nNextRow;
    if (!m_bEveryRow || m_nRows <= kPairs) {
        for (int i = 0; i < kPairs; ++i)
            rows.push_back(i);
        return rows;
    }
    const auto usable = [this, &rows](int nRow) {
        return nRow >= 0 && nRow < m_nRows && !Contains(rows, nRow) && !(m_fnRowIsEmpty && m_fnRowIsEmpty(nRow));
    };
    for (int nRow : m_place.missedRows) {
        if (rows.size() < static_cast<std::size_t>(kPairs) && usable(nRow))
            rows.push_back(nRow);
    }
    int nRow = m_place.nNextRow >= 0 && m_place.nNextRow < m_nRows ? m_place.nNextRow : 0;
    for (int nLooked = 0; rows.size() < static_cast<std::size_t>(kPairs) && nLooked < m_nRows; ++nLooked) {
        if (usable(nRow))
            rows.push_back(nRow);
        nRow = (nRow + 1) % m_nRows;
    }
    *pnNextRow = nRow;
    rows.resize(kPairs, kNoRow);
    return rows;
}

std::vector<int> CDealOrder::GetNextDeal() const
{
    int nNextRow = 0;
    return Plan(&nNextRow);
}

std::vector<int> CDealOrder::TakeNextDeal()
{
    // A game dealt by default is none of the learner's: the place stays as it was.
    m_bDealtInTurn = m_bEveryRow;
    if (!m_bDealtInTurn)
        return m_dealt = GetNextDeal();
    m_dealt = Plan(&m_place.nNextRow);
    m_place.missedRows.clear();
    return m_dealt;
}

void CDealOrder::EndGame(const std::vector<int>& missedPairs)
{
    if (!m_bDealtInTurn)
        return;
    std::vector<int> rows;
    for (int nPair : missedPairs) {
        if (nPair >= 1 && nPair <= static_cast<int>(m_dealt.size()) && m_dealt[nPair - 1] != kNoRow &&
            !Contains(rows, m_dealt[nPair - 1]))
            rows.push_back(m_dealt[nPair - 1]);
    }
    std::sort(rows.begin(), rows.end());
    m_place.missedRows = std::move(rows);
}

CString CDealOrder::DescribeList(const CString& strFileName) const
{
    const std::string name = ShortName(strFileName.GetStdString());
    CString strLine;
    if (m_nRows == 1)
        strLine.Format(AfxTranslate("%s · 1 row"), name.c_str());
    else
        strLine.Format(AfxTranslate("%s · %d rows"), name.c_str(), m_nRows);
    if (m_bEveryRow && m_nRows > 0) {
        std::vector<int> rows = GetNextDeal();
        std::erase_if(rows, [this](int nRow) { return nRow < 0 || nRow >= m_nRows; });
        const CString strList = strLine;
        const std::string ranges = RangesOf(rows);
        if (rows.size() == 1)
            strLine.Format(AfxTranslate("%s · next: row %s of %d"), strList.GetString(), ranges.c_str(), m_nRows);
        else
            strLine.Format(AfxTranslate("%s · next: rows %s of %d"), strList.GetString(), ranges.c_str(), m_nRows);
    }
    return strLine;
}
