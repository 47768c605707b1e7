// CCardBoard: the board. One class over three folders: the card-table rules are defined in cards/,
// the drawing in render/, and its base CScreen in render/.
//
// Threads: the worker deals, shuffles, lays out, flips, turns down and removes cards; the window's
// thread draws them and removes them all when it closes. m_csCardTable keeps the two apart: every
// card-changing operation holds it for its whole length, the round holds it around HitTest + Flip,
// and the drawing holds it while it copies each card. It is always taken before the card list's own
// lock and never held across a sleep. The card fields and the grid's counts are touched only under
// it, and so is the cards-removed handler (set by the round, called by RemoveAllCards on either
// thread), and so is the announcement (Announce on either thread, read by the window's). m_wordList
// is filled on the window's thread only while no game runs, and read by Deal; so are the rows Deal
// takes (SetDealRows), set by the window only while no worker thread exists.
#pragma once

#include "cards/Card.h"
#include "core/AccessibleItem.h"
#include "core/draw/Dc.h"
#include "core/Lock.h"
#include "core/LockedList.h"
#include "render/Screen.h"
#include "words/WordList.h"

#include <functional>
#include <vector>

class CCardBoard : public CScreen {
public:
    CCardBoard();
    ~CCardBoard() override;

    // Card-table rules (cards/CardBoard.cpp).
    int GetCardCount() const;
    CWordList* GetWordList();
    void RemoveAllCards();
    void Deal(int nPairs);
    // The word list's rows for pairs 1, 2, ... of the next deals (words/DealOrder.h); a pair beyond
    // them takes the row of its own index, as every pair does by default, and a negative row none.
    void SetDealRows(std::vector<int> rows);
    int GetDealRow(int nPair) const;
    // No card: nothing to do.
    void Shuffle();
    // Fewer than one column or row does nothing; cards beyond the last cell get an empty rectangle.
    void LayOut(int nCols, int nRows);
    // The card stays valid only while the caller holds the card-table lock.
    CCard* HitTest(int x, int y);
    int GetFaceUpCount();
    // Two face-up cards match when they are the two cards of one pair, or when one of them shows
    // what the other's partner shows (cards that read alike are interchangeable); a card without a
    // text, which shows its number, matches only its partner.
    BOOL IsPair();
    // A crosswise match first makes the two partners left behind a pair: they show its two texts.
    void RemoveFaceUpCards();
    void TurnAllDown();
    CCriticalSection* GetCardTableLock() { return &m_csCardTable; }
    // Called under the card-table lock after every RemoveAllCards, so that a round waiting for a
    // click learns at once that the window took the cards away. Null removes it.
    void SetCardsRemovedHandler(std::function<void()> fnHandler);

    // Drawing (render/CardBoardDraw.cpp).
    void Draw(CDC* pDC, CString strStatus) override;
    // Named before the program starts: the first frame's fonts are then found meanwhile.
    static void LoadFirstFrameFontsAhead();
    // A card as a frame drew it: its place, and where its face went (lifted off the place if face up).
    struct DrawnCard {
        RECT rect;
        RECT rcFace;
    };
    // Returns the cards it drew, so that the ring of the same frame goes by the same cards.
    std::vector<DrawnCard> DrawCards(CDC* pDC);
    // What a frame shows of a card: its label, and where its face is drawn (lifted while face up).
    static CString GetCardLabel(const CCard& card);
    static RECT GetDrawnCardRect(const CCard& card);

    // Keyboard focus (render/CardBoardFocus.cpp).
    // What the focus can go to on the screen shown; the cards copied under the card-table lock.
    FocusLayout GetFocusLayout();
    // The ring over the focused item of the screen drawn, among the cards drawn, once a key has
    // shown it; on a frame without, nothing at all. A card's ring goes round its face as drawn.
    void DrawFocus(CDC* pDC, BOOL bInGame, const std::vector<DrawnCard>& cards);

    // Assistive technology (render/CardBoardAccessible.cpp): the items of the screen shown, as a
    // frame with this status text draws them, the keyboard's item marked. The window's thread only.
    std::vector<AccessibleItem> GetAccessibleItems(const CString& strStatus);
    // What the game tells a screen reader of what it just did, on the screen it was said for (the
    // game's or the title's), until the next one or the next RemoveAllCards. Either thread.
    struct Announcement {
        unsigned nNumber = 0;
        BOOL bInGame = FALSE;
        CString strText;
        CString strDescription;
    };
    void Announce(BOOL bInGame, CString strText, CString strDescription = CString());
    Announcement GetAnnouncement();

    CLockedList<CCard> m_cards;
    CWordList m_wordList;

private:
    FocusLayout MakeFocusLayout(BOOL bInGame, std::vector<RECT> cards) const;
    // Card-table rules behind IsPair, under the card-table lock.
    BOOL FindTwoFaceUp(CCard** ppFirst, CCard** ppSecond);
    CCard* FindPartner(const CCard* pCard);
    // For two face-up cards of different pairs that match crosswise, the partner left behind that
    // must join the other partner's pair; null when they do not match so.
    CCard* FindCrosswiseJoiner(CCard* pFirst, CCard* pSecond, int* pnPair);

    CCriticalSection m_csCardTable;
    // The grid of the last LayOut, by which a card's row and column are told.
    int m_nGridCols = 0;
    int m_nGridRows = 0;
    std::function<void()> m_fnCardsRemoved;
    Announcement m_announcement;
    std::vector<int> m_dealRows;
};
