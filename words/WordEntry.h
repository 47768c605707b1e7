// CWordEntry: one row of the word list; texts 1 and 2 become the two cards of a pair.
#pragma once

#include "core/String.h"
#include "words/GameObject.h"

class CWordEntry : public CGameObject {
public:
    CWordEntry();
    ~CWordEntry() override = default;

    void Reset();

    CString GetText1() const;
    CString GetText2() const;
    void SetText1(CString strText);
    void SetText2(CString strText);
    void SetText4(CString strText);
    void SetText5(CString strText);
    void SetText6(CString strText);

    // Texts 3 to 6 and m_nExtra have no getters; they are open so that the load's mapping can be seen.
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    int m_nExtra = 0;
};
