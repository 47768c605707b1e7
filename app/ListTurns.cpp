// The window's every row in turn: a load finds the list's place, a Start and a game's end keep it.
#include "app/ListTurns.h"

#include <filesystem>

void CListTurns::SetEveryRow(bool bEveryRow)
{
    m_order.SetEveryRow(bEveryRow);
}

void CListTurns::ListLoaded(const CString& strPath, CWordList& list)
{
    // Read afresh: another of the program's windows may have played this list meanwhile.
    m_file = ListFileOf(strPath.GetStdString());
    const ListPlace place = m_file ? CListPlaces::Read(CListPlaces::PathFromEnvironment()).Find(*m_file) : ListPlace{};
    m_strFileName = std::filesystem::path(strPath.GetStdString()).filename().string().c_str();
    m_order.SetList(list.GetCount(), [&list](int nRow) {
        const CWordEntry* pEntry = list.GetAt(nRow);
        return !pEntry || (pEntry->GetText1().IsEmpty() && pEntry->GetText2().IsEmpty());
    }, place);
}

std::vector<int> CListTurns::StartGame()
{
    std::vector<int> rows = m_order.TakeNextDeal();
    if (m_order.IsEveryRow())
        Keep();
    return rows;
}

bool CListTurns::EndGame(const std::vector<int>& missedPairs)
{
    const ListPlace before = m_order.GetPlace();
    m_order.EndGame(missedPairs);
    return m_order.GetPlace() != before;
}

CString CListTurns::GetTitleLine() const
{
    return m_strFileName.IsEmpty() ? CString() : m_order.DescribeList(m_strFileName);
}

// A place that cannot be kept costs the learner only the place: the game goes on.
void CListTurns::Keep() const
{
    if (!m_file)
        return;
    const std::filesystem::path file = CListPlaces::PathFromEnvironment();
    CListPlaces places = CListPlaces::Read(file);
    places.Put(*m_file, m_order.GetPlace());
    places.Write(file);
}
