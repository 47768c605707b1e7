// What assistive technology is told of each screen: every drawn item with its role, name, place,
// rectangle as drawn, the keyboard's item, and where its press lands.
#include "cards/CardBoard.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A 400 x 500 board: 2 x 5 cells of 200 x 100, so a card of the cell at column c, row r lies at
// (200c + 5, 100r + 5) - (200c + 195, 100r + 95).
void SetUpBoard(CCardBoard& board)
{
    board.SetBoardRect(RECT{0, 0, 400, 500});
    board.m_rcTitle = RECT{50, 20, 350, 100};
    board.m_rcRead = RECT{100, 150, 300, 190};
    board.m_rcStart = RECT{100, 200, 300, 240};
    board.m_rcExit = RECT{100, 250, 300, 290};
    board.m_rcStop = RECT{340, 510, 400, 550};
    board.SetTitle("Twinflip");
    // Pair 1 has words, the others show their numbers; unshuffled, pair n lies on row n.
    board.GetWordList()->AddEntry("apple", "りんご", "", "", "");
}

void StartGame(CCardBoard& board)
{
    board.m_bInGame = TRUE;
    board.Deal(5);
    board.LayOut(2, 5);
}

void Press(CCardBoard& board, std::initializer_list<FocusKey> keys)
{
    for (FocusKey key : keys)
        board.m_focus.Move(key, board.GetFocusLayout());
}

std::string Summary(const AccessibleItem& item)
{
    static const char* const roles[] = {"label", "push button", "notification"};
    std::ostringstream summary;
    summary << roles[static_cast<int>(item.role)] << " '" << item.strName.GetString() << "'";
    if (!item.strDescription.IsEmpty())
        summary << ' ' << item.strDescription.GetString();
    const RECT& rc = item.rect;
    summary << ' ' << rc.left << ',' << rc.top << '-' << rc.right << ',' << rc.bottom;
    if (item.action.press != AccessiblePress::None) {
        summary << (item.action.press == AccessiblePress::DoubleClick ? " double-click " : " release ");
        summary << item.action.point.x << ',' << item.action.point.y;
    }
    if (item.bFocused)
        summary << " FOCUSED";
    return summary.str();
}

// The line a card of the fixture's grid gives (column and row 1-based); a face-up card's face is
// drawn 3 pixels up and left, its press stays at its cell's centre.
std::string Card(const char* pszName, int nCol, int nRow, bool bFaceUp, bool bFocused = false)
{
    const int nLift = bFaceUp ? 3 : 0;
    const int nLeft = 200 * (nCol - 1) + 5 - nLift;
    const int nTop = 100 * (nRow - 1) + 5 - nLift;
    std::ostringstream line;
    line << "push button '" << pszName << "' row " << nRow << ", column " << nCol << ' ' << nLeft << ',' << nTop << '-'
         << nLeft + 190 << ',' << nTop + 90 << " double-click " << 200 * (nCol - 1) + 100 << ',' << 100 * (nRow - 1) + 50
         << (bFocused ? " FOCUSED" : "");
    return line.str();
}

constexpr char kStopLine[] = "push button 'Stop' 340,510-400,550 release 370,530";

// A game screen's lines: a line for each cell of the grid in reading order (none where it is
// empty), then Stop.
std::vector<std::string> GameLines(const std::function<std::string(int nCol, int nRow)>& card)
{
    std::vector<std::string> lines;
    for (int nRow = 1; nRow <= 5; ++nRow) {
        for (int nCol = 1; nCol <= 2; ++nCol) {
            if (std::string line = card(nCol, nRow); !line.empty())
                lines.push_back(std::move(line));
        }
    }
    lines.push_back(kStopLine);
    return lines;
}

struct Screen {
    const char* pszWhy;
    std::function<void(CCardBoard&)> setUp;
    const char* pszStatus;
    std::vector<std::string> expected;
};

const Screen kScreens[] = {
    {"a new title screen: no key pressed yet, so nothing is the keyboard's", [](CCardBoard&) {}, "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170",
            "push button 'Start' 100,200-300,240 release 200,220", "push button 'Exit' 100,250-300,290 release 200,270"}},
    {"Tab on the title focuses its first button in reading order",
        [](CCardBoard& board) { Press(board, {FocusKey::Next}); }, "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170 FOCUSED",
            "push button 'Start' 100,200-300,240 release 200,220", "push button 'Exit' 100,250-300,290 release 200,270"}},
    {"the preview after a key on the title: every face drawn lifted by 3, the focus on the first card",
        [](CCardBoard& board) {
            Press(board, {FocusKey::Next});
            StartGame(board);
        },
        "",
        {Card("りんご", 1, 1, true, true),
            Card("apple", 2, 1, true),
            Card("2", 1, 2, true),
            Card("2", 2, 2, true),
            Card("3", 1, 3, true),
            Card("3", 2, 3, true),
            Card("4", 1, 4, true),
            Card("4", 2, 4, true),
            Card("5", 1, 5, true),
            Card("5", 2, 5, true),
            kStopLine}},
    {"faces down, the focus moved by an arrow: no text, the card's own rectangle",
        [](CCardBoard& board) {
            StartGame(board);
            board.TurnAllDown();
            Press(board, {FocusKey::Down, FocusKey::Right});
        },
        "",
        GameLines([](int nCol, int nRow) { return Card("face down", nCol, nRow, false, nCol == 2 && nRow == 1); })},
    {"one card turned: its number and its lifted face, its press still inside its own rectangle",
        [](CCardBoard& board) {
            StartGame(board);
            board.TurnAllDown();
            board.m_cards.GetAt(4)->m_bFaceUp = TRUE;
        },
        "",
        GameLines([](int nCol, int nRow) {
            return nCol == 1 && nRow == 3 ? Card("3", 1, 3, true) : Card("face down", nCol, nRow, false);
        })},
    {"a pair gone from under the focus: the others keep their rows, the focus goes to the nearest card",
        [](CCardBoard& board) {
            StartGame(board);
            board.TurnAllDown();
            Press(board, {FocusKey::Down, FocusKey::Down});
            board.m_cards.GetAt(2)->m_bFaceUp = TRUE;
            board.m_cards.GetAt(3)->m_bFaceUp = TRUE;
            board.RemoveFaceUpCards();
        },
        "",
        GameLines([](int nCol, int nRow) {
            return nRow == 2 ? std::string() : Card("face down", nCol, nRow, false, nCol == 1 && nRow == 1);
        })},
    {"the verdict on an empty board: the message over the board area, the focus passed on to Stop",
        [](CCardBoard& board) {
            StartGame(board);
            Press(board, {FocusKey::Down});
            board.RemoveAllCards();
        },
        "Perfect!!",
        {std::string(kStopLine) + " FOCUSED", "notification 'Perfect!!' 0,0-400,500"}},
    {"a list read on the title: its announcement, a notification over the board area",
        [](CCardBoard& board) { board.Announce(FALSE, "animals.csv, 18 rows"); }, "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170",
            "push button 'Start' 100,200-300,240 release 200,220", "push button 'Exit' 100,250-300,290 release 200,270",
            "notification 'animals.csv, 18 rows' 0,0-400,500"}},
    {"what a game announced is not said on the title screen",
        [](CCardBoard& board) { board.Announce(TRUE, "Face down"); }, "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170",
            "push button 'Start' 100,200-300,240 release 200,220", "push button 'Exit' 100,250-300,290 release 200,270"}},
    {"a deal forgets what was announced before it, also once the title is back",
        [](CCardBoard& board) {
            board.Announce(FALSE, "animals.csv, 18 rows");
            StartGame(board);
            board.m_bInGame = FALSE;
        },
        "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170",
            "push button 'Start' 100,200-300,240 release 200,220", "push button 'Exit' 100,250-300,290 release 200,270"}},
    {"the verdict announced and drawn: one notification, with its count",
        [](CCardBoard& board) {
            StartGame(board);
            Press(board, {FocusKey::Down});
            board.RemoveAllCards();
            board.Announce(TRUE, "Finish!!", "2 misses");
        },
        "Finish!!",
        {std::string(kStopLine) + " FOCUSED", "notification 'Finish!!' 2 misses 0,0-400,500"}},
    {"back on the title after a game, with cards still dealt: none of them, the focus on Start",
        [](CCardBoard& board) {
            StartGame(board);
            Press(board, {FocusKey::Down});
            board.GetAccessibleItems("");
            board.m_bInGame = FALSE;
        },
        "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170",
            "push button 'Start' 100,200-300,240 release 200,220 FOCUSED",
            "push button 'Exit' 100,250-300,290 release 200,270"}},
    {"a list loaded: the title line, last, read where it is drawn under the board",
        [](CCardBoard& board) { board.SetTitleLine("animals.csv · 18 rows"); },
        "",
        {"label 'Twinflip' 50,20-350,100", "push button 'Read' 100,150-300,190 release 200,170",
            "push button 'Start' 100,200-300,240 release 200,220", "push button 'Exit' 100,250-300,290 release 200,270",
            "label 'animals.csv · 18 rows' 0,510-400,550"}},
    {"and during a game none: Stop has the strip",
        [](CCardBoard& board) {
            board.SetTitleLine("animals.csv · 18 rows");
            StartGame(board);
            board.RemoveAllCards();
        },
        "",
        {kStopLine}},
};

TEST(CardBoardAccessibleTest, GetAccessibleItems_EachScreen_DescribesWhatIsDrawn)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.pszWhy);
        CCardBoard board;
        SetUpBoard(board);
        screen.setUp(board);
        std::vector<std::string> actual;
        for (const AccessibleItem& item : board.GetAccessibleItems(screen.pszStatus))
            actual.push_back(Summary(item));
        EXPECT_EQ(actual, screen.expected);
        board.RemoveAllCards();
    }
}

// A screen reader keeps a card's object while the card stays: its key must survive a turn and a
// neighbour's removal, and differ between cards.
TEST(CardBoardAccessibleTest, GetAccessibleItems_CardTurnsOrPairGoes_KeepsEachCardsKey)
{
    CCardBoard board;
    SetUpBoard(board);
    StartGame(board);
    const std::vector<AccessibleItem> before = board.GetAccessibleItems("");
    board.TurnAllDown();
    board.m_cards.GetAt(0)->m_bFaceUp = TRUE;
    board.m_cards.GetAt(1)->m_bFaceUp = TRUE;
    board.RemoveFaceUpCards();
    board.m_cards.GetAt(5)->m_bFaceUp = TRUE;
    const std::vector<AccessibleItem> after = board.GetAccessibleItems("");
    ASSERT_EQ(before.size(), 11u);
    ASSERT_EQ(after.size(), 9u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(Summary(after[i]));
        // Cards 0 and 1 went; the rest keep their order.
        EXPECT_EQ(after[i].strKey, before[i + 2].strKey);
        EXPECT_EQ(after[i].strDescription, before[i + 2].strDescription);
    }
    for (std::size_t i = 1; i < before.size(); ++i)
        EXPECT_NE(before[i].strKey, before[i - 1].strKey);
    board.RemoveAllCards();
}

// A reader speaks a notification as it shows: each announcement is a new item, even one that
// repeats the last one's words.
TEST(CardBoardAccessibleTest, Announce_Twice_GivesEachItsOwnItem)
{
    CCardBoard board;
    SetUpBoard(board);
    StartGame(board);
    board.Announce(TRUE, "Face down");
    const AccessibleItem first = board.GetAccessibleItems("").back();
    board.Announce(TRUE, "Face down");
    const AccessibleItem second = board.GetAccessibleItems("").back();
    EXPECT_EQ(first.role, AccessibleRole::Notification);
    EXPECT_EQ(second.strName, first.strName);
    EXPECT_NE(second.strKey, first.strKey);
    board.RemoveAllCards();
}

// A name is converted and compared after every repaint: a 64 MiB cell names its card by its first
// 1 000 characters, cut between characters.
TEST(CardBoardAccessibleTest, GetAccessibleItems_CardOfAHugeCell_IsNamedByItsBeginning)
{
    CCardBoard board;
    SetUpBoard(board);
    std::string huge;
    for (int i = 0; i < (32 << 20); ++i)
        huge += "é";
    board.GetWordList()->RemoveAllEntries();
    board.GetWordList()->AddEntry(CString(huge), "x", "", "", "");
    StartGame(board);
    std::string expected;
    for (int i = 0; i < 1000; ++i)
        expected += "é";
    expected += "…";
    // Unshuffled, the first pair's second card has column 0's text.
    EXPECT_EQ(board.GetAccessibleItems("")[1].strName.GetStdString(), expected);
    board.RemoveAllCards();
}

} // namespace
