// The keyboard focus over a board with gaps and over the title's buttons: where each key goes, and
// where the focus goes when cards leave, a game starts or ends, and when the mouse is used.
#include "render/KeyFocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// 2 columns by 5 rows of 190 x 80 cards, 10 pixels apart, as the round lays them out.
RECT Cell(int nCol, int nRow)
{
    return RECT{15 + 200 * nCol, 15 + 90 * nRow, 205 + 200 * nCol, 95 + 90 * nRow};
}

constexpr RECT kRead{147, 200, 287, 241};
constexpr RECT kStart{147, 269, 287, 310};
constexpr RECT kExit{147, 338, 287, 379};
constexpr RECT kStop{377, 470, 439, 510};

const FocusItem kNone{};
const FocusItem kReadItem{FocusKind::Read, kRead};
const FocusItem kStartItem{FocusKind::Start, kStart};
const FocusItem kExitItem{FocusKind::Exit, kExit};
const FocusItem kStopItem{FocusKind::Stop, kStop};

FocusItem CardAt(int nCol, int nRow)
{
    return FocusItem{FocusKind::Card, Cell(nCol, nRow)};
}

std::string Describe(const FocusItem& item)
{
    switch (item.kind) {
    case FocusKind::None:
        return "nothing";
    case FocusKind::Read:
        return "Read";
    case FocusKind::Start:
        return "Start";
    case FocusKind::Exit:
        return "Exit";
    case FocusKind::Stop:
        return "Stop";
    case FocusKind::Card:
        return "card (" + std::to_string((item.rect.left - 15) / 200) + ", " + std::to_string((item.rect.top - 15) / 90) + ")";
    }
    return "?";
}

} // namespace

// Shown by gtest when an expectation on a focus fails.
void PrintTo(const FocusItem& item, std::ostream* pOut)
{
    *pOut << Describe(item);
}

namespace {

FocusLayout TitleLayout()
{
    FocusLayout layout;
    layout.rcRead = kRead;
    layout.rcStart = kStart;
    layout.rcExit = kExit;
    layout.rcStop = kStop;
    return layout;
}

FocusLayout GameLayout(const std::vector<RECT>& cards)
{
    FocusLayout layout = TitleLayout();
    layout.bInGame = TRUE;
    layout.cards = cards;
    return layout;
}

std::vector<RECT> FullBoard()
{
    std::vector<RECT> cards;
    for (int nRow = 0; nRow < 5; ++nRow) {
        for (int nCol = 0; nCol < 2; ++nCol)
            cards.push_back(Cell(nCol, nRow));
    }
    return cards;
}

// Two pairs gone: the top row's right card, the whole middle row and the fourth row's left card.
// Listed out of reading order, as a shuffle leaves the card list.
//   (0,0)  --
//   (0,1) (1,1)
//    --    --
//    --   (1,3)
//   (0,4) (1,4)
std::vector<RECT> BoardWithGaps()
{
    return {Cell(1, 4), Cell(0, 1), Cell(1, 3), Cell(0, 0), Cell(0, 4), Cell(1, 1)};
}

// Tab until the item has the focus; Tab itself is checked by the tables.
void FocusOn(CKeyFocus& focus, const FocusLayout& layout, const FocusItem& item)
{
    for (std::size_t i = 0; i <= CKeyFocus::GetItems(layout).size() && focus.Resolve(layout) != item; ++i)
        focus.Move(FocusKey::Next, layout);
    ASSERT_EQ(focus.Resolve(layout), item);
}

struct MoveCase {
    FocusItem from;
    FocusKey key;
    FocusItem to;
    const char* pszWhy;
};

void ExpectMoves(const FocusLayout& layout, const std::vector<MoveCase>& cases)
{
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        CKeyFocus focus;
        if (c.from.kind != FocusKind::None)
            FocusOn(focus, layout, c.from);
        focus.MouseMovedTo(POINT{1, 1});

        focus.Move(c.key, layout);

        EXPECT_EQ(focus.Resolve(layout), c.to);
        EXPECT_TRUE(focus.IsRingShown()) << "every key shows the ring";
    }
}

TEST(KeyFocus, Keys_OnABoardWithGaps_GoToTheNearestCardLeft)
{
    ExpectMoves(GameLayout(BoardWithGaps()), {
        {kNone, FocusKey::Next, CardAt(0, 0), "the first Tab: the first card in reading order"},
        {kNone, FocusKey::Previous, kStopItem, "the first Shift+Tab: the last item, Stop"},
        {CardAt(0, 0), FocusKey::Next, CardAt(0, 1), "Tab reads on past the gap to the right"},
        {CardAt(1, 1), FocusKey::Next, CardAt(1, 3), "Tab skips the empty row and the gap on the left"},
        {CardAt(1, 4), FocusKey::Next, kStopItem, "Stop comes after the last card"},
        {kStopItem, FocusKey::Next, CardAt(0, 0), "Tab wraps round to the first card"},
        {CardAt(0, 0), FocusKey::Previous, kStopItem, "Shift+Tab wraps round to Stop"},
        {CardAt(1, 3), FocusKey::Previous, CardAt(1, 1), "Shift+Tab reads back over the empty row"},
        {CardAt(0, 1), FocusKey::Down, CardAt(0, 4), "Down keeps to its column over two gaps"},
        {CardAt(0, 4), FocusKey::Up, CardAt(0, 1), "Up keeps to its column over two gaps"},
        {CardAt(1, 3), FocusKey::Up, CardAt(1, 1), "Up keeps to its column over the empty row"},
        {CardAt(0, 0), FocusKey::Right, CardAt(1, 1), "no card right of it in its row: the nearest further right"},
        {CardAt(1, 3), FocusKey::Left, CardAt(0, 4), "no card left of it in its row: the nearest further left"},
        {CardAt(1, 1), FocusKey::Left, CardAt(0, 1), "Left along a full row"},
        {CardAt(0, 1), FocusKey::Left, CardAt(0, 1), "nothing further left: it stays"},
        {CardAt(0, 0), FocusKey::Up, CardAt(0, 0), "nothing further up: it stays"},
        {CardAt(1, 4), FocusKey::Down, CardAt(1, 4), "the arrows keep to the cards: Stop is no arrow's target"},
        {kStopItem, FocusKey::Up, CardAt(1, 4), "Up from Stop: the card nearest above it"},
        {kStopItem, FocusKey::Left, CardAt(1, 4), "Left from Stop: the nearest card to its left"},
        {CardAt(1, 3), FocusKey::First, CardAt(0, 0), "Home: the first card"},
        {CardAt(0, 0), FocusKey::Last, CardAt(1, 4), "End: the last card, not Stop"},
        {kNone, FocusKey::Down, CardAt(0, 0), "an arrow down from no focus: the first card"},
        {kNone, FocusKey::Up, CardAt(1, 4), "an arrow up from no focus: the last card"},
    });
}

TEST(KeyFocus, Keys_OnTheTitleScreen_GoOverReadStartAndExit)
{
    ExpectMoves(TitleLayout(), {
        {kNone, FocusKey::Next, kReadItem, "the first Tab: Read, the top button"},
        {kNone, FocusKey::Previous, kExitItem, "the first Shift+Tab: Exit, the bottom one"},
        {kReadItem, FocusKey::Next, kStartItem, "Tab: top to bottom"},
        {kExitItem, FocusKey::Next, kReadItem, "Tab wraps round"},
        {kReadItem, FocusKey::Previous, kExitItem, "Shift+Tab wraps round"},
        {kStartItem, FocusKey::Down, kExitItem, "Down: the button below"},
        {kStartItem, FocusKey::Up, kReadItem, "Up: the button above"},
        {kReadItem, FocusKey::Up, kReadItem, "Up from the top: it stays"},
        {kExitItem, FocusKey::Down, kExitItem, "Down from the bottom: it stays"},
        {kStartItem, FocusKey::Right, kStartItem, "the buttons are one column: Right stays"},
        {kExitItem, FocusKey::First, kReadItem, "Home: Read"},
        {kReadItem, FocusKey::Last, kExitItem, "End: Exit"},
    });
}

TEST(KeyFocus, CardsLeaving_PassTheFocusToTheNearestCardLeftThenToStop)
{
    CKeyFocus focus;
    focus.NoteScreen(TRUE);
    FocusOn(focus, GameLayout(FullBoard()), CardAt(1, 1));

    struct Step {
        std::vector<RECT> cards;
        FocusItem expected;
        const char* pszWhy;
    } steps[] = {
        {BoardWithGaps(), CardAt(1, 1), "its own card is still there"},
        {{Cell(0, 0), Cell(0, 1), Cell(1, 3), Cell(0, 4), Cell(1, 4)}, CardAt(1, 3),
            "its card went: the nearest, two rows down, nearer than the one beside it"},
        {{Cell(0, 0), Cell(0, 4), Cell(1, 4)}, CardAt(1, 4),
            "nearest to where it was last: (0,0) would be nearest to where it started"},
        {{Cell(0, 0), Cell(0, 4)}, CardAt(0, 4), "the nearest of the two left"},
        {{}, kStopItem, "the last pair gone: Stop, the only thing left to press"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszWhy);
        EXPECT_EQ(focus.Resolve(GameLayout(step.cards)), step.expected);
    }
}

TEST(KeyFocus, ChangesOfScreen_StartAGameOnItsFirstCardAndEndItOnStart)
{
    struct Case {
        bool bRingShown;
        FocusItem inGame;
        FocusItem afterGame;
        const char* pszWhy;
    } cases[] = {
        {true, CardAt(0, 0), kStartItem, "played from the keyboard"},
        {false, kNone, kStartItem, "started with the mouse: nothing until a key is pressed, then Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        CKeyFocus focus;
        FocusOn(focus, TitleLayout(), kStartItem);
        if (!c.bRingShown)
            focus.MouseMovedTo(POINT{5, 5});

        // The cards of a stopped game still lie there a moment, then the new deal is laid out.
        focus.NoteScreen(TRUE);
        EXPECT_EQ(focus.Resolve(GameLayout({})), kNone) << "no card yet";
        EXPECT_EQ(focus.Resolve(GameLayout({Cell(1, 0), Cell(0, 3)})).kind, c.inGame.kind);
        EXPECT_EQ(focus.Resolve(GameLayout(FullBoard())), c.inGame) << "the new deal's first card";

        focus.Move(FocusKey::Last, GameLayout(FullBoard()));
        EXPECT_EQ(focus.Resolve(TitleLayout()), kStartItem) << "the title again";
    }
}

TEST(KeyFocus, Ring_ShowsAfterAKeyAndGoesWhenTheMouseMoves)
{
    const FocusLayout layout = TitleLayout();
    CKeyFocus focus;
    EXPECT_FALSE(focus.IsRingShown());
    EXPECT_EQ(focus.GetRingItem(layout), kNone);
    EXPECT_EQ(focus.Press(layout), kNone) << "Return with nothing focused presses nothing";
    EXPECT_FALSE(focus.IsRingShown());
    EXPECT_FALSE(focus.MouseMovedTo(POINT{10, 10}));

    focus.Move(FocusKey::Next, layout);
    EXPECT_EQ(focus.GetRingItem(layout), kReadItem);
    EXPECT_FALSE(focus.MouseMovedTo(POINT{10, 10})) << "a motion event where the pointer already was";
    EXPECT_TRUE(focus.IsRingShown());

    EXPECT_TRUE(focus.MouseMovedTo(POINT{11, 10}));
    EXPECT_FALSE(focus.IsRingShown());
    EXPECT_EQ(focus.GetRingItem(layout), kNone);
    EXPECT_EQ(focus.Resolve(layout), kReadItem) << "the focus stays where it was, unseen";

    EXPECT_EQ(focus.Press(layout), kReadItem);
    EXPECT_TRUE(focus.IsRingShown()) << "Return shows where it acted";
}

} // namespace
