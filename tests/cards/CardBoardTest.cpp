// The card-table rules: deal from the word list, lay out on the grid, shuffle, hit test, judge, remove.
#include "cards/CardBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

void PrintTo(const RECT& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>;

const Rows kReadings = {{"日", "ひ"}, {"火", "ひ"}, {"月", "つき"}, {"水", "みず"}, {"木", "き"}};
const Rows kTwinRows = {{"a", "b"}, {"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}};
const Rows kSharedHalves = {{"a", "b"}, {"a", "c"}, {"d", "b"}, {"e", "f"}, {"g", "h"}};
const Rows kBlankHalves = {{"a", ""}, {"b", "a"}, {"", "c"}};
const Rows kNoList = {};

// What the face of a card shows: its text, or its pair number when it has none.
std::string Shows(const CCard& card)
{
    const std::string strText = card.GetText().GetStdString();
    return strText.empty() ? std::to_string(card.m_nPair) : strText;
}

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

    // Deals a list of rows (column 0, column 1) without shuffling, every card face down: card 2k
    // shows row k's column 0, card 2k + 1 its column 1; pairs beyond the rows show their numbers.
    void DealRows(const Rows& rows)
    {
        board.GetWordList()->Clear();
        for (const auto& [pszColumn0, pszColumn1] : rows)
            board.GetWordList()->AddEntry(pszColumn1, pszColumn0, "", "", "");
        board.Deal(5);
        board.LayOut(2, 5);
        board.TurnAllDown();
    }

    // Turns up the two cards, judges them and, if they match, removes them as the round does.
    BOOL Take(CCard* pFirst, CCard* pSecond)
    {
        pFirst->m_bFaceUp = pSecond->m_bFaceUp = TRUE;
        const BOOL bPair = board.IsPair();
        if (bPair)
            board.RemoveFaceUpCards();
        else
            board.TurnAllDown();
        return bPair;
    }

    // Deals the rows again and takes the matches listed, by the cards' places at each turn; gives
    // the place in the deal of each card left.
    std::vector<int> Replay(const Rows& rows, const std::vector<std::pair<int, int>>& taken)
    {
        DealRows(rows);
        std::vector<int> dealtAt;
        for (int i = 0; i < board.GetCardCount(); ++i)
            dealtAt.push_back(i);
        for (const auto& [nFirst, nSecond] : taken) {
            const std::vector<CCard*> cards = Cards();
            EXPECT_TRUE(Take(cards[static_cast<std::size_t>(nFirst)], cards[static_cast<std::size_t>(nSecond)]));
            dealtAt.erase(dealtAt.begin() + nSecond);
            dealtAt.erase(dealtAt.begin() + nFirst);
        }
        return dealtAt;
    }

    // Plays on from the matches taken through every match the cards left offer, in every order;
    // each board met (which cards are left, paired how) is played on once.
    void PlayEveryWay(const Rows& rows, const std::vector<std::string>& dealtFaces,
        std::vector<std::pair<int, int>>& taken, std::set<std::vector<int>>& seen)
    {
        const std::vector<int> dealtAt = Replay(rows, taken);
        std::vector<CCard*> cards = Cards();
        std::vector<int> position;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            ASSERT_EQ(Shows(*cards[i]), dealtFaces[static_cast<std::size_t>(dealtAt[i])])
                << "no card changes its face during a game";
            position.push_back(dealtAt[i] * 100 + cards[i]->m_nPair);
        }
        if (!seen.insert(position).second || cards.empty())
            return;
        std::vector<std::pair<int, int>> matches;
        for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
            for (int j = i + 1; j < static_cast<int>(cards.size()); ++j) {
                if (!Take(cards[static_cast<std::size_t>(i)], cards[static_cast<std::size_t>(j)]))
                    continue;
                matches.emplace_back(i, j);
                Replay(rows, taken);
                cards = Cards();
            }
        }
        ASSERT_FALSE(matches.empty()) << cards.size() << " cards left and none of them match, after "
                                      << taken.size() << " matches";
        for (const std::pair<int, int>& match : matches) {
            taken.push_back(match);
            PlayEveryWay(rows, dealtFaces, taken, seen);
            taken.pop_back();
            if (HasFatalFailure())
                return;
        }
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

// Cards by deal order: 2k is row k's column 0, 2k + 1 its column 1.
TEST_F(CardBoardTest, IsPair_CardsThatReadAlike_MatchAcrossPairsAndLeaveTheirPartnersAPair)
{
    struct Case {
        const Rows* pRows;
        int nFirst, nSecond;
        BOOL bPair;
        const char* why;
    } cases[] = {
        {&kReadings, 0, 3, TRUE, "日 with the ひ of 火: the two ひ read alike"},
        {&kReadings, 2, 1, TRUE, "火 with the ひ of 日"},
        {&kReadings, 3, 0, TRUE, "the same two turned the other way round"},
        {&kReadings, 0, 1, TRUE, "a pair of its own, as ever"},
        {&kReadings, 1, 3, FALSE, "the two ひ are not a word and its reading"},
        {&kReadings, 0, 2, FALSE, "日 and 火"},
        {&kReadings, 0, 5, FALSE, "日 and つき"},
        {&kTwinRows, 0, 3, TRUE, "a of one row with b of its twin"},
        {&kTwinRows, 0, 2, FALSE, "the two a"},
        {&kTwinRows, 1, 3, FALSE, "the two b"},
        {&kSharedHalves, 2, 5, FALSE, "a of row 2 and b of row 3 would leave c and d with no match"},
        {&kSharedHalves, 0, 3, TRUE, "a of row 1 with c, whose partner reads a"},
        {&kSharedHalves, 4, 1, TRUE, "d with the b of row 1, read as the b of row 3"},
        {&kSharedHalves, 0, 5, TRUE, "a of row 1 with the b of row 3, read as its own b"},
        {&kSharedHalves, 3, 5, FALSE, "c and b of rows that share neither half"},
        {&kBlankHalves, 0, 2, TRUE, "a with the b whose partner reads a: the blank left keeps its number"},
        {&kBlankHalves, 3, 1, FALSE, "a blank shows its number and matches only its partner"},
        {&kBlankHalves, 1, 4, FALSE, "two blanks show their numbers and are no pair"},
        {&kBlankHalves, 6, 8, FALSE, "the numbers of two pairs beyond the list"},
        {&kNoList, 0, 2, FALSE, "without a list, numbers 1 and 2"},
        {&kNoList, 4, 5, TRUE, "without a list, both cards of number 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DealRows(*c.pRows);
        const std::vector<CCard*> cards = Cards();
        CCard* pFirst = cards[static_cast<std::size_t>(c.nFirst)];
        CCard* pSecond = cards[static_cast<std::size_t>(c.nSecond)];
        CCard* pFirstPartner = cards[static_cast<std::size_t>(c.nFirst ^ 1)];
        CCard* pSecondPartner = cards[static_cast<std::size_t>(c.nSecond ^ 1)];
        const std::string strFirstShows = Shows(*pFirstPartner);
        const std::string strSecondShows = Shows(*pSecondPartner);

        ASSERT_EQ(Take(pFirst, pSecond), c.bPair);
        if (!c.bPair || pFirstPartner == pSecond) {
            EXPECT_EQ(board.GetCardCount(), c.bPair ? 8 : 10);
            continue;
        }
        ASSERT_EQ(board.GetCardCount(), 8);
        EXPECT_EQ(Shows(*pFirstPartner), strFirstShows) << "a card left behind shows what it showed";
        EXPECT_EQ(Shows(*pSecondPartner), strSecondShows);
        EXPECT_TRUE(Take(pFirstPartner, pSecondPartner)) << "the partners left behind show a pair's two texts";
        EXPECT_EQ(board.GetCardCount(), 6);
    }
}

TEST_F(CardBoardTest, EveryDeal_CanBePlayedToAnEmptyBoard_WhicheverMatchesAreTaken)
{
    const struct {
        Rows rows;
        const char* why;
    } lists[] = {
        {kReadings, "two kanji read alike"},
        {kTwinRows, "a row twice"},
        {kSharedHalves, "rows sharing one half each"},
        {kBlankHalves, "blank halves and pairs beyond the list"},
        {kNoList, "numbers only"},
        {{{"a", "b"}, {"a", "b"}, {"a", "b"}, {"c", "d"}, {"e", "f"}}, "a row three times"},
        {{{"a", "a"}, {"a", "b"}, {"b", "a"}, {"a", ""}, {"", "a"}}, "one text nearly everywhere"},
        {{{"x", "y"}, {"y", "x"}, {"x", "y"}, {"x", "x"}, {"y", "y"}}, "two texts, every way round"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.why);
        DealRows(list.rows);
        std::vector<std::string> dealtFaces;
        for (CCard* pCard : Cards())
            dealtFaces.push_back(Shows(*pCard));
        std::vector<std::pair<int, int>> taken;
        std::set<std::vector<int>> seen;
        PlayEveryWay(list.rows, dealtFaces, taken, seen);
        EXPECT_TRUE(seen.contains(std::vector<int>{})) << "the empty board was reached";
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
