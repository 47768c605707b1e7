// CWordList's entries; loading a file is in LoadWordList.cpp.
#include "words/WordList.h"

#include <utility>

CWordList::CWordList()
{
    Clear();
}

CWordList::~CWordList()
{
    m_Entries.RemoveAll();
}

void CWordList::Clear()
{
    m_Entries.RemoveAll();
    m_strPath.Empty();
}

void CWordList::RemoveAllEntries()
{
    m_Entries.RemoveAll();
}

void CWordList::AddEntry(CString strText1, CString strText2, CString strText4, CString strText5, CString strText6)
{
    CWordEntry* pEntry = m_Entries.AddNew();
    pEntry->SetText1(std::move(strText1));
    pEntry->SetText2(std::move(strText2));
    pEntry->SetText4(std::move(strText4));
    pEntry->SetText5(std::move(strText5));
    pEntry->SetText6(std::move(strText6));
}

CWordEntry* CWordList::GetAt(int nIndex)
{
    return m_Entries.GetAt(nIndex);
}
