// CCardBoard's card-table rules: deal, shuffle, lay out, hit test, judge and remove. Each operation
// holds the card-table lock for its whole length, so the drawing never sees a half-done change and an
// index found by a scan still names the same card when it is used.
#include "cards/CardBoard.h"

#include "cards/GridLayout.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace {
// Cards sit this far inside their grid cell on every side.
constexpr int kCardMargin = 5;
}

CCardBoard::CCardBoard() = default;

CCardBoard::~CCardBoard()
{
    // The window removes the cards when it closes; whatever is still here must not leak.
    m_fnCardsRemoved = nullptr;
    m_cards.RemoveAll();
    m_wordList.Clear();
}

int CCardBoard::GetCardCount() const
{
    return m_cards.GetCount();
}

CWordList* CCardBoard::GetWordList()
{
    return &m_wordList;
}

void CCardBoard::SetCardsRemovedHandler(std::function<void()> fnHandler)
{
    CSingleLock lock(&m_csCardTable, TRUE);
    m_fnCardsRemoved = std::move(fnHandler);
}

void CCardBoard::RemoveAllCards()
{
    CSingleLock lock(&m_csCardTable, TRUE);
    m_cards.RemoveAll();
    // What was said of these cards, or before them, is not said again on the screens to come.
    m_announcement = Announcement{m_announcement.nNumber, FALSE, CString(), CString()};
    if (m_fnCardsRemoved)
        m_fnCardsRemoved();
}

void CCardBoard::Deal(int nPairs)
{
    CSingleLock lock(&m_csCardTable, TRUE);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    RemoveAllCards();
    for (int i = 0; i < nPairs; ++i) {
        const int nRow = GetDealRow(i + 1);
        CWordEntry* pEntry = nRow >= 0 ? m_wordList.GetAt(nRow) : nullptr;
        CCard* pFirst = m_cards.AddNew();
        pFirst->m_nPair = i + 1;
        pFirst->SetText(pEntry ? pEntry->GetText2() : CString());
        CCard* pSecond = m_cards.AddNew();
        pSecond->m_nPair = i + 1;
        pSecond->SetText(pEntry ? pEntry->GetText1() : CString());
    }
}

void CCardBoard::SetDealRows(std::vector<int> rows)
{
    m_dealRows = std::move(rows);
}

int CCardBoard::GetDealRow(int nPair) const
{
    const std::size_t nIndex = static_cast<std::size_t>(nPair - 1);
    return nPair >= 1 && nIndex < m_dealRows.size() ? m_dealRows[nIndex] : nPair - 1;
}

void CCardBoard::Shuffle()
{
    CSingleLock lock(&m_csCardTable, TRUE);
    if (GetCardCount() < 1)
        return;
    CLockedList<CCard> deck;
    for (int i = 0; i < GetCardCount(); ++i) {
        if (CCard* pCard = m_cards.GetAt(i))
            deck.Add(pCard);
    }
    m_cards.DetachAll();
    while (deck.GetCount() > 0)
        m_cards.Add(deck.DetachAt(std::rand() % deck.GetCount()));
}

void CCardBoard::LayOut(int nCols, int nRows)
{
    CSingleLock lock(&m_csCardTable, TRUE);
    if (nCols < 1 || nRows < 1)
        return;
    CGridLayout grid(m_rcBoard);
    grid.Build(nCols, nRows);
    m_nGridCols = nCols;
    m_nGridRows = nRows;
    const long long nCells = static_cast<long long>(nCols) * nRows;
    for (int i = 0; i < GetCardCount(); ++i) {
        CCard* pCard = m_cards.GetAt(i);
        if (!pCard)
            continue;
        // A card beyond the last cell has no place on the board: it is neither drawn nor hit.
        if (i >= nCells) {
            SetRectEmpty(&pCard->m_rect);
            continue;
        }
        pCard->m_rect = grid.GetCellRect(i % nCols, i / nCols);
        InflateRect(&pCard->m_rect, -kCardMargin, -kCardMargin);
    }
}

CCard* CCardBoard::HitTest(int x, int y)
{
    CSingleLock lock(&m_csCardTable, TRUE);
    for (int i = 0; i < GetCardCount(); ++i) {
        CCard* pCard = m_cards.GetAt(i);
        if (pCard && PtInRect(&pCard->m_rect, POINT{x, y}))
            return pCard;
    }
    return nullptr;
}

int CCardBoard::GetFaceUpCount()
{
    CSingleLock lock(&m_csCardTable, TRUE);
    int nFaceUp = 0;
    for (int i = 0; i < GetCardCount(); ++i) {
        const CCard* pCard = m_cards.GetAt(i);
        if (pCard && pCard->m_bFaceUp)
            ++nFaceUp;
    }
    return nFaceUp;
}

BOOL CCardBoard::FindTwoFaceUp(CCard** ppFirst, CCard** ppSecond)
{
    if (GetFaceUpCount() != 2)
        return FALSE;
    *ppFirst = *ppSecond = nullptr;
    for (int i = 0; i < GetCardCount() && !*ppSecond; ++i) {
        CCard* pCard = m_cards.GetAt(i);
        if (!pCard || !pCard->m_bFaceUp)
            continue;
        *(*ppFirst ? ppSecond : ppFirst) = pCard;
    }
    return *ppSecond ? TRUE : FALSE;
}

CCard* CCardBoard::FindPartner(const CCard* pCard)
{
    for (int i = 0; i < GetCardCount(); ++i) {
        CCard* pOther = m_cards.GetAt(i);
        if (pOther && pOther != pCard && pOther->m_nPair == pCard->m_nPair)
            return pOther;
    }
    return nullptr;
}

CCard* CCardBoard::FindCrosswiseJoiner(CCard* pFirst, CCard* pSecond, int* pnPair)
{
    if (pFirst->m_nPair == pSecond->m_nPair)
        return nullptr;
    CCard* pFirstPartner = FindPartner(pFirst);
    CCard* pSecondPartner = FindPartner(pSecond);
    if (!pFirstPartner || !pSecondPartner)
        return nullptr;
    // The first card taken with the second leaves the second's partner, which reads as the first,
    // beside the first's partner: the two texts of the first's pair, so the board can still be emptied.
    // Cards that merely show a pair's two texts between them could leave two strangers behind.
    // A card without a text shows its own pair's number, which no other card can read as.
    const CString strFirst = pFirst->GetText();
    const CString strSecond = pSecond->GetText();
    if (strFirst.IsEmpty() || strSecond.IsEmpty())
        return nullptr;
    if (strFirst == pSecondPartner->GetText()) {
        *pnPair = pFirstPartner->m_nPair;
        return pSecondPartner;
    }
    if (strSecond == pFirstPartner->GetText()) {
        *pnPair = pSecondPartner->m_nPair;
        return pFirstPartner;
    }
    return nullptr;
}

BOOL CCardBoard::IsPair()
{
    CSingleLock lock(&m_csCardTable, TRUE);
    CCard* pFirst = nullptr;
    CCard* pSecond = nullptr;
    if (!FindTwoFaceUp(&pFirst, &pSecond))
        return FALSE;
    int nPair = 0;
    return pFirst->m_nPair == pSecond->m_nPair || FindCrosswiseJoiner(pFirst, pSecond, &nPair) ? TRUE : FALSE;
}

void CCardBoard::RemoveFaceUpCards()
{
    CSingleLock lock(&m_csCardTable, TRUE);
    CCard* pFirst = nullptr;
    CCard* pSecond = nullptr;
    int nPair = 0;
    // The joiner shows a text, never its number, so no face changes.
    if (FindTwoFaceUp(&pFirst, &pSecond)) {
        if (CCard* pJoiner = FindCrosswiseJoiner(pFirst, pSecond, &nPair))
            pJoiner->m_nPair = nPair;
    }
    while (GetFaceUpCount() > 0) {
        for (int i = 0; i < GetCardCount(); ++i) {
            const CCard* pCard = m_cards.GetAt(i);
            if (pCard && pCard->m_bFaceUp) {
                m_cards.RemoveAt(i);
                break;
            }
        }
    }
}

void CCardBoard::TurnAllDown()
{
    CSingleLock lock(&m_csCardTable, TRUE);
    for (int i = 0; i < GetCardCount(); ++i) {
        if (CCard* pCard = m_cards.GetAt(i))
            pCard->m_bFaceUp = FALSE;
    }
}
