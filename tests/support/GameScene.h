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
