// The board as a game shows it: five word pairs dealt face up onto the window's layout.
#pragma once

#include "cards/CardBoard.h"
#include "tests/support/FrameSurface.h"

inline void SetUpGameScene(CCardBoard& board)
{
    CBoardLayout::Apply(board);
    board.SetTitle("単語神経衰弱");
    CWordList* pWords = board.GetWordList();
    pWords->AddEntry("apple", "りんご", "", "", "");
    pWords->AddEntry("dog", "犬", "", "", "");
    pWords->AddEntry("water", "水", "", "", "");
    pWords->AddEntry("book", "本", "", "", "");
    pWords->AddEntry("mountain", "山", "", "", "");
    board.Deal(5);
    board.LayOut(2, 5);
    board.m_bInGame = TRUE;
}

// Tab until the keyboard's ring is on the item of that kind (the card at nCard in the list for a
// card); FALSE when Tab never gets there.
inline BOOL FocusOn(CCardBoard& board, FocusKind kind, int nCard = -1)
{
    RECT rcTarget{};
    for (const FocusItem& item : CKeyFocus::GetItems(board.GetFocusLayout())) {
        if (item.kind == kind && (nCard < 0 || item.rect == board.m_cards.GetAt(nCard)->m_rect))
            rcTarget = item.rect;
    }
    for (int i = 0; i < 16; ++i) {
        if (board.m_focus.IsRingShown() && board.m_focus.GetRingItem(board.GetFocusLayout()).rect == rcTarget)
            return !IsRectEmpty(&rcTarget);
        board.m_focus.Move(FocusKey::Next, board.GetFocusLayout());
    }
    return FALSE;
}
