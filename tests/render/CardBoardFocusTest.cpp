// The keyboard focus on the painted board: frames without a key pressed are pixel for pixel those of
// the drawing that has no focus at all, and the ring keeps to its item and reads on every ground.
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

// In both looks: two pixels of the ring's colour along the inside of the item, edged with black on
// both sides, and nothing else changes.
TEST(CardBoardFocus, Ring_TwoPixelsInsideTheItemEdgedWithBlackOnBothSidesAndNothingElseChanges)
{
    CCardBoard board;
    SetUpGameScene(board);
    board.m_cards.GetAt(9)->m_bFaceUp = FALSE;
    struct Case {
        const char* pszWhy;
        BOOL bInGame;
        FocusKind kind;
        int nCard;
        int nLift;   // how far up and left the item is drawn off its place
        int nInset;  // how far inside the item the ring's outer edge lies
    } cases[] = {
        {"Read, on a button's dark face, the outer edge on the board", FALSE, FocusKind::Read, -1, 0, -1},
        {"a card's white face, drawn lifted off its grey shadow: the ring goes round the face", TRUE,
         FocusKind::Card, 0, 3, -1},
        {"a card's grey back", TRUE, FocusKind::Card, 9, 0, -1},
        {"Stop, drawn through a surface of its own that ends at the button: the edge goes inside", TRUE,
         FocusKind::Stop, -1, 0, 0},
    };
    for (BOOL bHighContrast : {FALSE, TRUE}) {
        board.m_bHighContrast = bHighContrast;
        const COLORREF crRing = bHighContrast ? RGB(255, 255, 0) : kRing;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pszWhy) + (bHighContrast ? ", high contrast" : ""));
            board.m_bInGame = c.bInGame;
            board.m_focus = CKeyFocus();
            const wxImage without = PaintFrame(board, c.bInGame, "");
            ASSERT_TRUE(FocusOn(board, c.kind, c.nCard));
            RECT rc = board.m_focus.GetRingItem(board.GetFocusLayout()).rect;

            const wxImage with = PaintFrame(board, c.bInGame, "");
            OffsetRect(&rc, -c.nLift, -c.nLift);
            // rc: the outer edge's rectangle.
            InflateRect(&rc, -c.nInset, -c.nInset);

            for (int y = 0; y < CBoardLayout::Get().nClientHeight; ++y) {
                for (int x = 0; x < CBoardLayout::Get().nClientWidth; ++x) {
                    if (PixelAt(with, x, y) == PixelAt(without, x, y))
                        continue;
                    ASSERT_TRUE(PtInRect(&rc, POINT{x, y})) << "changed outside the ring at " << x << "," << y;
                }
            }
            const int xMid = (rc.left + rc.right) / 2;
            const int yMid = (rc.top + rc.bottom) / 2;
            struct Probe {
                int x, y;
                COLORREF color;
            } probes[] = {
                {rc.left, yMid, kBlack}, {rc.left + 1, rc.top + 1, crRing}, {rc.left + 2, yMid, crRing},
                {rc.left + 3, yMid, kBlack}, {rc.left + 3, rc.top + 3, kBlack},
                {rc.right - 1, yMid, kBlack}, {rc.right - 2, rc.bottom - 2, crRing}, {rc.right - 3, yMid, crRing},
                {rc.right - 4, yMid, kBlack},
                {xMid, rc.top, kBlack}, {xMid, rc.top + 2, crRing}, {xMid, rc.top + 3, kBlack},
                {xMid, rc.bottom - 1, kBlack}, {xMid, rc.bottom - 3, crRing}, {xMid, rc.bottom - 4, kBlack},
            };
            for (const Probe& p : probes)
                EXPECT_EQ(PixelAt(with, p.x, p.y), p.color) << "at " << p.x << "," << p.y;
            EXPECT_EQ(PixelAt(with, rc.left + 4, yMid), PixelAt(without, rc.left + 4, yMid)) << "each edge is one pixel";
        }
    }
    board.RemoveAllCards();
}

} // namespace
