// CCard: a card is born face up, without text, rectangle or pair.
#include "cards/Card.h"

#include <utility>

CCard::CCard()
{
    Reset();
}

CString CCard::GetText() const
{
    return m_strText;
}

void CCard::SetText(CString strText)
{
    m_strText = std::move(strText);
}

void CCard::Reset()
{
    m_nPair = 0;
    m_bFaceUp = TRUE;
    SetRectEmpty(&m_rect);
    m_strText.Empty();
}

void CCard::Flip()
{
    m_bFaceUp = m_bFaceUp ? FALSE : TRUE;
}
