// CCard: one card of the board: its text, pair number, face-up flag and rectangle.
// Its fields are read and written only under the board's card-table lock (cards/CardBoard.h).
#pragma once

#include "core/Rect.h"
#include "core/String.h"

class CCard {
public:
    CCard();
    virtual ~CCard() = default;

    CString GetText() const;
    void SetText(CString strText);
    void Reset();
    void Flip();

    int m_nPair = 0;
    BOOL m_bFaceUp = TRUE;
    RECT m_rect;

private:
    CString m_strText;
};
