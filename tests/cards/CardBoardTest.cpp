// The card-table rules: deal from the word list, lay out on the grid, shuffle, hit test, judge, remove.
#include "cards/CardBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const RECT& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

namespace {

class CardBoardTest : public ::testing::Test {
protected:
    void SetUp() override { board.SetBoardRect(RECT{10, 10, 411, 461}); }
    void TearDown() override { board.RemoveAllCards(); }

    std::vector<CCard*> Cards()
    {
        std::vector<CCard*> cards;
        for (int i = 0; i < board.GetCardCount(); ++i)
            cards.push_back(board.m_cards.GetAt(i));
        return cards;
    }

    // Deals five blank pairs onto the 2 x 5 grid with every card face down but those listed.
    void DealWithFaceUp(const std::vector<int>& faceUp)
    {
        board.Deal(5);
        board.LayOut(2, 5);
        board.TurnAllDown();
        for (int index : faceUp)
            board.m_cards.GetAt(index)->m_bFaceUp = TRUE;
    }

    CCardBoard board;
};

TEST_F(CardBoardTest, Deal_GivesEachPairTheTextsOfItsEntryInDealOrder)
{
    for (int nEntries : {0, 3, 5}) {
        SCOPED_TRACE(nEntries);
        board.GetWordList()->Clear();
        for (int i = 0; i < nEntries; ++i) {
            // The word file's column 1 comes first, column 0 second.
            const std::string n = std::to_string(i + 1);
            board.GetWordList()->AddEntry(("right" + n).c_str(), ("left" + n).c_str(), "x", "y", "z");
        }
        board.Deal(5);
        ASSERT_EQ(board.GetCardCount(), 10);
        const std::vector<CCard*> cards = Cards();
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const int nPair = i / 2 + 1;
            std::string expected;
            if (nPair <= nEntries)
                expected = (i % 2 == 0 ? "left" : "right") + std::to_string(nPair);
            EXPECT_EQ(cards[i]->m_nPair, nPair);
            EXPECT_EQ(cards[i]->GetText().GetStdString(), expected) << "a pair without an entry stays blank";
            EXPECT_EQ(cards[i]->m_bFaceUp, TRUE);
            EXPECT_EQ(cards[i]->m_rect, RECT{});
        }
    }
}

TEST_F(CardBoardTest, Deal_ReplacesEveryCardOfTheLastDeal)
{
    struct Case {
        int nPairs;
        int nCards;
    } cases[] = {{5, 10}, {0, 0}, {-1, 0}, {2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPairs);
        board.Deal(5);
        for (CCard* pCard : Cards())
            pCard->SetText("old");
        board.Deal(c.nPairs);
        ASSERT_EQ(board.GetCardCount(), c.nCards);
        for (CCard* pCard : Cards())
            EXPECT_TRUE(pCard->GetText().IsEmpty()) << "a card of the last deal survived";
    }
}

TEST_F(CardBoardTest, Deal_OfTheRowsGiven_PutsEachRowOnItsPair)
{
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        board.GetWordList()->AddEntry(("right" + n).c_str(), ("left" + n).c_str(), "", "", "");
    }
    struct Case {
        std::vector<int> rows;
        std::vector<std::string> lefts;  // pair 1 to 5's first card; its partner has the same row
        const char* pszWhy;
    } cases[] = {
        {{}, {"left0", "left1", "left2", "left3", "left4"}, "none given: the first five, as by default"},
        {{5, 6, 7, 0, 1}, {"left5", "left6", "left7", "left0", "left1"}, "a deal round the end of the list"},
        {{3, -1, 9}, {"left3", "", "", "left3", "left4"}, "no row, a row past the list, and pairs beyond the rows given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        board.SetDealRows(c.rows);
        board.Deal(5);
        const std::vector<CCard*> cards = Cards();
        ASSERT_EQ(cards.size(), 10U);
        for (int nPair = 1; nPair <= 5; ++nPair) {
            const std::string& left = c.lefts[nPair - 1];
            EXPECT_EQ(cards[2 * nPair - 2]->GetText().GetStdString(), left);
            EXPECT_EQ(cards[2 * nPair - 1]->GetText().GetStdString(), left.empty() ? "" : "right" + left.substr(4));
            EXPECT_EQ(cards[2 * nPair - 1]->m_nPair, nPair);
        }
    }
}

TEST_F(CardBoardTest, LayOut_TwoByFive_PutsEachDealtPairSideBySideInItsRow)
{
    board.Deal(5);
    board.LayOut(2, 5);
    const std::vector<CCard*> cards = Cards();
    EXPECT_EQ(cards[0]->m_rect, (RECT{15, 15, 205, 95}));
    EXPECT_EQ(cards[1]->m_rect, (RECT{215, 15, 405, 95}));
    EXPECT_EQ(cards[2]->m_rect, (RECT{15, 105, 205, 185}));
    EXPECT_EQ(cards[9]->m_rect, (RECT{215, 375, 405, 455}));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int nRowTop = 10 + (cards[i]->m_nPair - 1) * 90 + 5;
        EXPECT_EQ(cards[i]->m_rect.top, nRowTop) << "pair k lies in row k - 1";
        EXPECT_EQ(cards[i]->m_rect.left, i % 2 == 0 ? 15 : 215) << "column 0 left, column 1 right";
        EXPECT_EQ(cards[i]->m_bFaceUp, TRUE) << "layout leaves the flags alone";
    }
}

TEST_F(CardBoardTest, LayOut_OutsideTheGridDoesNoHarm)
{
    board.Deal(5);
    board.LayOut(2, 5);
    const RECT rcFirst = board.m_cards.GetAt(0)->m_rect;
    board.LayOut(0, 5);
    board.LayOut(2, 0);
    EXPECT_EQ(board.m_cards.GetAt(0)->m_rect, rcFirst) << "no column or no row changes nothing";

    board.LayOut(2, 2);
    const std::vector<CCard*> cards = Cards();
    EXPECT_EQ(cards[3]->m_rect, (RECT{215, 240, 405, 455})) << "the last of the four cells";
    for (int i = 4; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->m_rect, RECT{}) << "a card without a cell has no place";
    }
    EXPECT_EQ(board.HitTest(5, 5), nullptr);
}

TEST_F(CardBoardTest, Shuffle_KeepsTheSameCardsWithTheirRectanglesAndFlags)
{
    board.Shuffle();
    EXPECT_EQ(board.GetCardCount(), 0) << "no card: nothing to shuffle";

    DealWithFaceUp({3});
    std::vector<CCard*> before = Cards();
    std::vector<RECT> rects;
    for (CCard* pCard : before)
        rects.push_back(pCard->m_rect);
    board.Shuffle();
    std::vector<CCard*> after = Cards();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(before[i]->m_rect, rects[i]) << "rectangles wait for the next layout";
        EXPECT_EQ(before[i]->m_bFaceUp, i == 3 ? TRUE : FALSE);
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the same card objects, each once";
}

TEST_F(CardBoardTest, HitTest_CountsLeftAndTopEdgesButNotRightBottomOrGaps)
{
    DealWithFaceUp({0});
    const std::vector<CCard*> cards = Cards();
    struct Case {
        POINT point;
        CCard* pExpected;
        const char* why;
    } cases[] = {
        {{15, 15}, cards[0], "top-left corner, face up"},
        {{204, 94}, cards[0], "last pixel inside"},
        {{215, 15}, cards[1], "a face-down card is hit as readily"},
        {{205, 50}, nullptr, "right edge"},
        {{100, 95}, nullptr, "bottom edge"},
        {{210, 50}, nullptr, "gap between neighbours in a row"},
        {{100, 100}, nullptr, "gap between rows"},
        {{5, 5}, nullptr, "outside the board"},
        {{405, 455}, nullptr, "bottom-right corner of the last card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(board.HitTest(c.point.x, c.point.y), c.pExpected);
    }
}

TEST_F(CardBoardTest, IsPair_OnlyForExactlyTwoFaceUpCardsOfOnePair)
{
    struct Case {
        std::vector<int> faceUp;
        BOOL bPair;
        const char* why;
    } cases[] = {
        {{}, FALSE, "none face up"},
        {{4}, FALSE, "one face up"},
        {{4, 5}, TRUE, "the two cards of pair 3"},
        {{0, 9}, FALSE, "pairs 1 and 5"},
        {{2, 3, 6}, FALSE, "three face up, two of them a pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DealWithFaceUp(c.faceUp);
        EXPECT_EQ(board.GetFaceUpCount(), static_cast<int>(c.faceUp.size()));
        EXPECT_EQ(board.IsPair(), c.bPair);
    }
}

TEST_F(CardBoardTest, RemoveFaceUpCards_RemovesEveryFaceUpCardAndKeepsTheOrderOfTheRest)
{
    DealWithFaceUp({1, 4, 8});
    std::vector<CCard*> kept = Cards();
    kept.erase(kept.begin() + 8);
    kept.erase(kept.begin() + 4);
    kept.erase(kept.begin() + 1);
    board.RemoveFaceUpCards();
    EXPECT_EQ(Cards(), kept);

    board.TurnAllDown();
    for (CCard* pCard : Cards())
        EXPECT_EQ(pCard->m_bFaceUp, FALSE);
    for (int i = 0; i < 7; ++i)
        board.m_cards.GetAt(i)->m_bFaceUp = TRUE;
    board.RemoveFaceUpCards();
    EXPECT_EQ(board.GetCardCount(), 0) << "the last cards gone";
}

TEST_F(CardBoardTest, RemoveAllCards_TellsTheHandlerOnceTheBoardIsEmpty)
{
    board.Deal(5);
    int nCountSeen = -1;
    board.SetCardsRemovedHandler([&] { nCountSeen = board.GetCardCount(); });
    board.RemoveAllCards();
    EXPECT_EQ(nCountSeen, 0);

    board.SetCardsRemovedHandler(nullptr);
    board.Deal(5);
    nCountSeen = -1;
    board.RemoveAllCards();
    EXPECT_EQ(nCountSeen, -1) << "a removed handler is not called";
}

}  // namespace
