// The board's side of the keyboard focus: what can be pressed on the screen shown, and its ring.
#include "cards/CardBoard.h"

FocusLayout CCardBoard::GetFocusLayout()
{
    FocusLayout layout;
    layout.bInGame = m_bInGame.load();
    layout.rcRead = m_rcRead;
    layout.rcStart = m_rcStart;
    layout.rcExit = m_rcExit;
    layout.rcStop = m_rcStop;
    if (layout.bInGame) {
        CSingleLock lock(GetCardTableLock(), TRUE);
        for (int i = 0; i < m_cards.GetCount(); ++i) {
            if (const CCard* pCard = m_cards.GetAt(i))
                layout.cards.push_back(pCard->m_rect);
        }
    }
    return layout;
}

void CCardBoard::DrawFocus(CDC* pDC)
{
    m_focus.NoteScreen(m_bInGame);
    SetRectEmpty(&m_rcFocusRing);
    if (!m_focus.IsRingShown())
        return;
    m_rcFocusRing = m_focus.GetRingItem(GetFocusLayout()).rect;
    DrawFocusRing(pDC);
}
