// CWordEntry's texts.
#include "words/WordEntry.h"

#include <utility>

CWordEntry::CWordEntry()
{
    Reset();
}

void CWordEntry::Reset()
{
    m_strText1.Empty();
    m_strText2.Empty();
    m_strText3.Empty();
    m_strText4.Empty();
    m_strText5.Empty();
    m_strText6.Empty();
    m_nExtra = 0;
}

CString CWordEntry::GetText1() const { return m_strText1; }
CString CWordEntry::GetText2() const { return m_strText2; }
void CWordEntry::SetText1(CString strText) { m_strText1 = std::move(strText); }
void CWordEntry::SetText2(CString strText) { m_strText2 = std::move(strText); }
void CWordEntry::SetText4(CString strText) { m_strText4 = std::move(strText); }
void CWordEntry::SetText5(CString strText) { m_strText5 = std::move(strText); }
void CWordEntry::SetText6(CString strText) { m_strText6 = std::move(strText); }
