// The keyboard focus on the painted board: frames without a key pressed are pixel for pixel those of
// the drawing that has no focus at all, and the ring stays inside its item and reads on every ground.
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr COLORREF kWindow = RGB(240, 240, 240);
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kRing = 0x0000D1E5;

// The frame as the board drew it before the keyboard had a focus: the same members, in the same order.
class CBoardWithoutFocus : public CCardBoard {
public:
    void Draw(CDC* pDC, CString strStatus) override
    {
        DrawBackground(pDC, kBlack);
        if (!m_bInGame) {
            DrawTitle(pDC);
            DrawMenuButtons(pDC, 200);
        } else {
            DrawCards(pDC);
            DrawMessage(pDC, strStatus, 200, kWhite);
            DrawStopButton(pDC);
        }
    }
};

struct Scene {
    const char* pszWhy;
    BOOL bInGame;
    std::function<void(CCardBoard&)> setUp;
    const char* pszStatus;
};

const Scene kScenes[] = {
    {"the title, Start under the mouse", FALSE, [](CCardBoard& board) { board.m_bHoverStart = TRUE; }, ""},
    {"the deal, every card face up", TRUE, [](CCardBoard&) {}, ""},
    {"two pairs gone, the rest face down but one, Stop under the mouse", TRUE,
        [](CCardBoard& board) {
            board.TurnAllDown();
            for (int i : {0, 1, 4, 5})
                board.m_cards.GetAt(i)->m_bFaceUp = TRUE;
            board.RemoveFaceUpCards();
            board.m_cards.GetAt(2)->m_bFaceUp = TRUE;
            board.m_bHoverStop = TRUE;
        },
        ""},
    {"the verdict on an empty board", TRUE, [](CCardBoard& board) { board.RemoveAllCards(); }, "Perfect!!"},
};

// What the focus went through before the frame: keys moved it about, then the mouse hid it.
struct History {
    const char* pszWhy;
    std::function<void(CCardBoard&)> apply;
};

void PressKeys(CCardBoard& board, std::initializer_list<FocusKey> keys)
{
    for (FocusKey key : keys)
        board.m_focus.Move(key, board.GetFocusLayout());
}

const History kHistories[] = {
    {"no key ever pressed", [](CCardBoard&) {}},
    {"keys on the screen shown, then a mouse move",
        [](CCardBoard& board) {
            PressKeys(board, {FocusKey::Next, FocusKey::Down, FocusKey::Right});
            board.m_focus.MouseMovedTo(POINT{100, 100});
        }},
    {"Shift+Tab to the last item, then a mouse move",
        [](CCardBoard& board) {
            PressKeys(board, {FocusKey::Previous});
            board.m_focus.MouseMovedTo(POINT{100, 100});
        }},
    {"a mouse move, then Return on nothing",
        [](CCardBoard& board) {
            board.m_focus.MouseMovedTo(POINT{100, 100});
            board.m_focus.Press(board.GetFocusLayout());
        }},
};

wxImage PaintFrame(CCardBoard& board, BOOL bInGame, const char* pszStatus)
{
    CFrameSurface window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, kWindow);
    board.m_bInGame = bInGame;
    board.Paint(window.GetDC(), pszStatus);
    return window.Snapshot();
}

// The first pixel where the two frames differ, or "" when none does.
std::string FirstDifference(const wxImage& a, const wxImage& b)
{
    for (int y = 0; y < CBoardLayout::Get().nClientHeight; ++y) {
        for (int x = 0; x < CBoardLayout::Get().nClientWidth; ++x) {
            if (PixelAt(a, x, y) != PixelAt(b, x, y))
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "";
}

TEST(CardBoardFocus, FramesWithoutAKeyShowingTheRing_AreThoseOfTheDrawingWithoutAFocus)
{
    for (const Scene& scene : kScenes) {
        for (const History& history : kHistories) {
            SCOPED_TRACE(std::string(scene.pszWhy) + "; " + history.pszWhy);
            CCardBoard board;
            CBoardWithoutFocus without;
            for (CCardBoard* pBoard : {&board, static_cast<CCardBoard*>(&without)}) {
                SetUpGameScene(*pBoard);
                scene.setUp(*pBoard);
                pBoard->m_bInGame = scene.bInGame;
            }
            history.apply(board);
            ASSERT_FALSE(board.m_focus.IsRingShown());

            // Twice: the second frame reuses the surfaces the first one made.
            for (int nFrame = 0; nFrame < 2; ++nFrame) {
                const wxImage shown = PaintFrame(board, scene.bInGame, scene.pszStatus);
                const wxImage expected = PaintFrame(without, scene.bInGame, scene.pszStatus);
                EXPECT_EQ(FirstDifference(shown, expected), "") << "frame " << nFrame;
            }
            board.RemoveAllCards();
            without.RemoveAllCards();
        }
    }
}

TEST(CardBoardFocus, Ring_TwoPixelsInsideTheItemEdgedWithBlackAndNothingElseChanges)
{
    CCardBoard board;
    SetUpGameScene(board);
    board.m_cards.GetAt(9)->m_bFaceUp = FALSE;
    struct Case {
        const char* pszWhy;
        BOOL bInGame;
        FocusKind kind;
        int nCard;
        int nLift;  // how far up and left the item is drawn off its place
    } cases[] = {
        {"Read, on a button's dark face", FALSE, FocusKind::Read, -1, 0},
        {"a card's white face, drawn lifted off its grey shadow: the ring goes round the face", TRUE,
         FocusKind::Card, 0, 3},
        {"a card's grey back", TRUE, FocusKind::Card, 9, 0},
        {"Stop, drawn through a surface of its own", TRUE, FocusKind::Stop, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        board.m_bInGame = c.bInGame;
        board.m_focus = CKeyFocus();
        RECT rc{};
        for (const FocusItem& item : CKeyFocus::GetItems(board.GetFocusLayout())) {
            if (item.kind == c.kind && (c.nCard < 0 || item.rect == board.m_cards.GetAt(c.nCard)->m_rect))
                rc = item.rect;
        }
        ASSERT_FALSE(IsRectEmpty(&rc));
        const wxImage without = PaintFrame(board, c.bInGame, "");
        for (int i = 0; i < 12 && board.m_focus.GetRingItem(board.GetFocusLayout()).rect != rc; ++i)
            PressKeys(board, {FocusKey::Next});
        ASSERT_EQ(board.m_focus.GetRingItem(board.GetFocusLayout()).rect, rc);

        const wxImage with = PaintFrame(board, c.bInGame, "");
        OffsetRect(&rc, -c.nLift, -c.nLift);

        for (int y = 0; y < CBoardLayout::Get().nClientHeight; ++y) {
            for (int x = 0; x < CBoardLayout::Get().nClientWidth; ++x) {
                if (PixelAt(with, x, y) == PixelAt(without, x, y))
                    continue;
                ASSERT_TRUE(PtInRect(&rc, POINT{x, y})) << "changed outside the item at " << x << "," << y;
            }
        }
        const int xMid = (rc.left + rc.right) / 2;
        const int yMid = (rc.top + rc.bottom) / 2;
        struct Probe {
            int x, y;
            COLORREF color;
        } probes[] = {
            {rc.left, rc.top, kRing}, {rc.left + 1, yMid, kRing}, {rc.left + 2, yMid, kBlack},
            {rc.right - 1, rc.bottom - 1, kRing}, {rc.right - 2, yMid, kRing}, {rc.right - 3, yMid, kBlack},
            {xMid, rc.top + 1, kRing}, {xMid, rc.top + 2, kBlack}, {xMid, rc.bottom - 2, kRing},
            {xMid, rc.bottom - 3, kBlack}, {rc.left + 2, rc.top + 2, kBlack},
        };
        for (const Probe& p : probes)
            EXPECT_EQ(PixelAt(with, p.x, p.y), p.color) << "at " << p.x << "," << p.y;
        EXPECT_NE(PixelAt(with, rc.left + 3, yMid), kBlack) << "the black edge is one pixel";
    }
    board.RemoveAllCards();
}

} // namespace
