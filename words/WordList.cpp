// CWordList's entries; loading a file is in LoadWordList.cpp.
#include "words/WordList.h"

#include <utility>

CWordList::CWordList()
{
    Clear();
}

CWordList::~CWordList() = default;

void CWordList::Clear()
{
    RemoveAllEntries();
    m_strPath.Empty();
}

void CWordList::RemoveAllEntries()
{
    // The entries go before the text they see.
    CSharedText text;
    std::vector<CWordEntry> entries;
    CSingleLock lock(&m_csEntries, TRUE);
    m_entries.swap(entries);
    std::swap(m_text, text);
}

void CWordList::AddEntry(CString strText1, CString strText2, CString strText4, CString strText5, CString strText6)
{
    CWordEntry entry;
    entry.CopyCells({strText2.GetView(), strText1.GetView(), strText4.GetView(), strText5.GetView(), strText6.GetView()});
    CSingleLock lock(&m_csEntries, TRUE);
    m_entries.push_back(std::move(entry));
}

CWordEntry* CWordList::GetAt(int nIndex)
{
    CSingleLock lock(&m_csEntries, TRUE);
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<std::size_t>(nIndex)];
}

int CWordList::GetCount() const
{
    CSingleLock lock(&m_csEntries, TRUE);
    return static_cast<int>(m_entries.size());
}
