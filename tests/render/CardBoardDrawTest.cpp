// Frames of the board painted through its two surfaces into a window-sized surface: the title and
// game screens, the cards, the buttons' hover, the message, clipping, and drawing during a game.
#include "cards/CardBoard.h"
#include "tests/support/FrameSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr COLORREF kWindow = RGB(240, 240, 240);
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kGrey = 0x008C8C8C;
constexpr COLORREF kDark = 0x00262626;
constexpr COLORREF kRed = 0x000000CC;
constexpr COLORREF kYellow = 0x0000D1E5;
constexpr COLORREF kCardFrame = 0x00CC000C;
constexpr COLORREF kCardFace = 0x00FAFAFA;
constexpr COLORREF kWhite = 0x00FFFFFF;

RECT Interior(RECT rc)
{
    InflateRect(&rc, -1, -1);
    return rc;
}

class BoardFrameTest : public testing::Test {
protected:
    BoardFrameTest() : m_window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, kWindow)
    {
        CBoardLayout::Apply(m_board);
        m_board.SetTitle("Twinflip");
    }

    CCard* AddCard(RECT rc, CString strText, int nPair, BOOL bFaceUp)
    {
        CCard* pCard = m_board.m_cards.AddNew();
        pCard->m_rect = rc;
        pCard->SetText(strText);
        pCard->m_nPair = nPair;
        pCard->m_bFaceUp = bFaceUp;
        return pCard;
    }

    wxImage Paint(BOOL bInGame, CString strStatus = "")
    {
        m_board.m_bInGame = bInGame;
        m_board.Paint(m_window.GetDC(), strStatus);
        return m_window.Snapshot();
    }

    CCardBoard m_board;
    CFrameSurface m_window;
};

TEST_F(BoardFrameTest, GameScreen_LiftsCardFaceOffItsShadowOnBlackBoardBesideRestingStop)
{
    // Face up at 40,40-200,110: the face is 37,37-197,107.
    AddCard(RECT{40, 40, 200, 110}, "A", 1, TRUE);
    const wxImage image = Paint(TRUE);
    const RECT board = CBoardLayout::Get().rcBoard;
    const RECT stop = CBoardLayout::Get().rcStop;
    struct Probe {
        int x, y;
        COLORREF color;
        const char* why;
    } probes[] = {
        {199, 60, kGrey, "right band, outer column"},
        {197, 60, kGrey, "right band, inner column"},
        {196, 60, kCardFrame, "the face's right border"},
        {195, 60, kCardFace, "the face inside its border"},
        {100, 109, kGrey, "bottom band, outer row"},
        {100, 107, kGrey, "bottom band, inner row"},
        {100, 106, kCardFrame, "the face's bottom border"},
        {199, 109, kGrey, "the band's corner"},
        {40, 109, kGrey, "the bottom band starts under the card's left edge"},
        {39, 109, kBlack, "left of the bottom band"},
        {199, 39, kBlack, "above the right band"},
        {37, 37, kCardFrame, "the face reaches 3 pixels beyond the card at the top left"},
        {36, 37, kBlack, "board left of the face"},
        {board.left, board.top, kBlack, "the board area's first pixel"},
        {board.right - 1, board.bottom - 1, kBlack, "the board area's last pixel"},
        {board.left - 1, board.top - 1, kWindow, "outside the board"},
        {board.right, board.bottom - 1, kWindow, "right of the board"},
        {stop.left, stop.top, kDark, "Stop's border is the colour of its face"},
        {stop.right - 1, stop.bottom - 1, kDark, "Stop's border, last pixel"},
        {stop.left + 1, stop.top + 1, kDark, "Stop's resting face"},
        {stop.right, stop.bottom - 1, kWindow, "right of Stop"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.why);
        EXPECT_EQ(PixelAt(image, p.x, p.y), p.color) << "at " << p.x << "," << p.y;
    }
    EXPECT_TRUE(HasColor(image, Interior(CBoardLayout::Get().rcStop), kYellow)) << "Stop's label";
    EXPECT_TRUE(HasColor(image, RECT{37, 37, 197, 107}, kRed)) << "the card's text";
}

TEST_F(BoardFrameTest, GameScreen_FaceDownCardShowsOnlyItsBack)
{
    AddCard(RECT{40, 40, 200, 110}, "HIDDEN", 1, FALSE);
    const wxImage image = Paint(TRUE);
    EXPECT_EQ(PixelAt(image, 40, 40), kCardFrame);
    EXPECT_EQ(PixelAt(image, 199, 109), kCardFrame);
    EXPECT_EQ(InkBounds(image, RECT{41, 41, 199, 109}, kGrey), RECT{}) << "no text on the back";
    EXPECT_EQ(PixelAt(image, 200, 60), kBlack) << "no shadow band";
}

TEST_F(BoardFrameTest, GameScreen_CardShowsItsTextOrElseItsPairNumber)
{
    struct Case {
        const char* pszText;
        int nPair;
        const char* pszLooksLike;
        const char* why;
    } cases[] = {
        {"", 3, "3", "no text: the pair number"},
        {"", 5, "5", "another pair"},
        {"7", 3, "7", "a text that is a number is still the text"},
    };
    const RECT card{40, 40, 200, 110};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CCard* pCard = AddCard(card, c.pszText, c.nPair, TRUE);
        const wxImage shown = Paint(TRUE);
        pCard->SetText(c.pszLooksLike);
        pCard->m_nPair = 9;
        const wxImage expected = Paint(TRUE);
        EXPECT_TRUE(HasColor(shown, card, kRed));
        for (int y = card.top - 3; y < card.bottom; ++y) {
            for (int x = card.left - 3; x < card.right; ++x)
                ASSERT_EQ(PixelAt(shown, x, y), PixelAt(expected, x, y)) << "at " << x << "," << y;
        }
        m_board.RemoveAllCards();
    }
}

TEST_F(BoardFrameTest, TitleScreen_WithCardsLeft_ShowsTitleAndButtonsOnly)
{
    AddCard(RECT{40, 40, 200, 110}, "A", 1, TRUE);
    AddCard(RECT{240, 40, 400, 110}, "B", 1, FALSE);
    Paint(TRUE);
    // The window erases before the title screen returns.
    m_window.Clear(kWindow);
    const wxImage image = Paint(FALSE);

    EXPECT_FALSE(HasColor(image, CBoardLayout::Get().rcBoard, kCardFrame)) << "no card";
    EXPECT_FALSE(HasColor(image, CBoardLayout::Get().rcBoard, kCardFace)) << "no card";
    EXPECT_EQ(InkBounds(image, CBoardLayout::Get().rcStop, kWindow), RECT{}) << "nothing over the Stop rectangle";
    struct Box {
        RECT rc;
        COLORREF crText;
        const char* why;
    } boxes[] = {
        {CBoardLayout::Get().rcTitle, kRed, "title"},
        {CBoardLayout::Get().rcStart, kYellow, "Start"},
        {CBoardLayout::Get().rcExit, kYellow, "Exit"},
        {CBoardLayout::Get().rcRead, kYellow, "Read"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.why);
        EXPECT_EQ(PixelAt(image, b.rc.left, b.rc.top), kGrey);
        EXPECT_EQ(PixelAt(image, b.rc.right - 1, b.rc.bottom - 1), kGrey);
        EXPECT_EQ(PixelAt(image, b.rc.left + 1, b.rc.top + 1), kDark);
        EXPECT_TRUE(HasColor(image, Interior(b.rc), b.crText));
    }
    EXPECT_EQ(PixelAt(image, 20, 20), kBlack);
}

TEST_F(BoardFrameTest, Hover_ChangesOnlyThatButtonsInterior)
{
    struct Case {
        BOOL CScreen::*pHover;
        RECT rc;
        BOOL bInGame;
        bool bVisible;
        const char* why;
    } cases[] = {
        {&CScreen::m_bHoverStart, CBoardLayout::Get().rcStart, FALSE, true, "Start"},
        {&CScreen::m_bHoverExit, CBoardLayout::Get().rcExit, FALSE, true, "Exit"},
        {&CScreen::m_bHoverRead, CBoardLayout::Get().rcRead, FALSE, true, "Read"},
        {&CScreen::m_bHoverStop, CBoardLayout::Get().rcStop, TRUE, true, "Stop"},
        {&CScreen::m_bHoverStop, CBoardLayout::Get().rcStop, FALSE, false, "Stop is not on the title screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_window.Clear(kWindow);
        const wxImage resting = Paint(c.bInGame);
        m_board.*c.pHover = TRUE;
        const wxImage hovered = Paint(c.bInGame);
        m_board.*c.pHover = FALSE;

        const RECT interior = Interior(c.rc);
        bool bChanged = false;
        for (int y = 0; y < CBoardLayout::Get().nClientHeight; ++y) {
            for (int x = 0; x < CBoardLayout::Get().nClientWidth; ++x) {
                const COLORREF before = PixelAt(resting, x, y);
                const COLORREF after = PixelAt(hovered, x, y);
                if (before == after)
                    continue;
                bChanged = true;
                ASSERT_TRUE(PtInRect(&interior, POINT{x, y})) << "changed outside the interior at " << x << "," << y;
                // The face turns red; the label's own pixels stay; only its blended edges follow the face.
                if (before == kDark) {
                    ASSERT_EQ(after, kRed) << "at " << x << "," << y;
                }
                ASSERT_NE(before, kYellow) << "at " << x << "," << y;
            }
        }
        EXPECT_EQ(bChanged, c.bVisible);
    }
}

TEST_F(BoardFrameTest, Message_EmptyDrawsNothingAndATextIsCentredInTheBoard)
{
    struct Case {
        const char* pszStatus;
        bool bInk;
    } cases[] = {
        {"", false},
        {"Perfect!!", true},
        {"Finish!!", true},
    };
    const RECT board = CBoardLayout::Get().rcBoard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStatus);
        const wxImage image = Paint(TRUE, c.pszStatus);
        const RECT ink = InkBounds(image, board, kBlack);
        EXPECT_EQ(HasColor(image, board, kWhite), c.bInk);
        if (!c.bInk) {
            EXPECT_EQ(ink, RECT{});
            continue;
        }
        EXPECT_NEAR((ink.left + ink.right) / 2, (board.left + board.right) / 2, 3);
        EXPECT_NEAR((ink.top + ink.bottom) / 2, (board.top + board.bottom) / 2, 8);
    }
}

TEST_F(BoardFrameTest, TextTooWide_IsCutOffAtBothSidesOfItsArea)
{
    // Too wide for three lines at half the card font, too: a card cuts it as the others do.
    std::string strBlocks;
    for (int i = 0; i < 200; ++i)
        strBlocks += "█";
    const CString blocks = strBlocks;
    struct Case {
        std::function<void()> setUp;
        BOOL bInGame;
        CString strStatus;
        COLORREF crText;
        LONG left, right;
        const char* why;
    } cases[] = {
        {[&] { m_board.SetTitle(blocks); }, FALSE, "", kRed, CBoardLayout::Get().rcTitle.left,
            CBoardLayout::Get().rcTitle.right, "the title, at its box"},
        // The face is 17..237 wide, so its centre is 127.
        {[&] { AddCard(RECT{20, 150, 240, 230}, blocks, 1, TRUE); }, TRUE, "", kRed, 127 - 100, 127 + 100,
            "a card, 100 pixels either side of its face's centre"},
        {[] {}, TRUE, blocks, kWhite, CBoardLayout::Get().rcBoard.left, CBoardLayout::Get().rcBoard.right,
            "the message, at the board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.setUp();
        const wxImage image = Paint(c.bInGame, c.strStatus);
        LONG left = CBoardLayout::Get().nClientWidth;
        LONG right = 0;
        for (int y = 0; y < CBoardLayout::Get().nClientHeight; ++y) {
            for (int x = 0; x < CBoardLayout::Get().nClientWidth; ++x) {
                if (PixelAt(image, x, y) == c.crText) {
                    left = std::min<LONG>(left, x);
                    right = std::max<LONG>(right, x + 1);
                }
            }
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        m_board.RemoveAllCards();
        m_board.SetTitle("Twinflip");
    }
}

// A text wider than its square is drawn smaller, then on more lines, and nothing of it is cut.
TEST_F(BoardFrameTest, CardTextTooWideForItsSquare_FitsItUncutOnOneToThreeLines)
{
    struct Case {
        const char* pszText;
        int nLines;
        const char* why;
    } cases[] = {
        {"Qu'est-ce que c'est ?", 1, "smaller"},
        {"お誕生日おめでとうございます", 1, "half the size"},
        {"お誕生日おめでとうございます。素敵な一年になりますように", 2, "broken between characters"},
        {"Happy birthday and all the best to you", 2, "broken at spaces"},
        {"Happy birthday and all the best for the coming year, my dear friend!", 3, "three lines"},
    };
    // The face is 17..237 by 147..227, its centre 127, 187: the text's square is 27..227 across.
    const RECT card{20, 150, 240, 230};
    const RECT faceInSquare{27, 148, 227, 226};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AddCard(card, c.pszText, 1, TRUE);
        const wxImage image = Paint(TRUE);
        const RECT ink = InkBounds(image, faceInSquare, kCardFace);
        EXPECT_GT(ink.left, faceInSquare.left) << "not cut at the left";
        EXPECT_LT(ink.right, faceInSquare.right) << "not cut at the right";
        EXPECT_GT(ink.top, faceInSquare.top) << "inside the face";
        EXPECT_LT(ink.bottom, faceInSquare.bottom);
        int nBands = 0;
        bool bInk = false;
        for (int y = faceInSquare.top; y < faceInSquare.bottom; ++y) {
            const RECT row{faceInSquare.left, y, faceInSquare.right, y + 1};
            const bool bRowInk = InkBounds(image, row, kCardFace).right > row.left;
            nBands += bRowInk && !bInk;
            bInk = bRowInk;
        }
        EXPECT_EQ(nBands, c.nLines);
        m_board.RemoveAllCards();
    }
}

TEST_F(BoardFrameTest, DrawCards_WhileTheWorkerDealsAndRemoves_ReadsOnlyLiveCards)
{
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            m_board.Deal(5);
            m_board.LayOut(2, 5);
            m_board.TurnAllDown();
            if (CCard* pCard = m_board.HitTest(60, 60)) {
                CSingleLock lock(m_board.GetCardTableLock(), TRUE);
                pCard->Flip();
            }
            m_board.RemoveFaceUpCards();
        }
        m_board.RemoveAllCards();
        bDone = true;
    });
    int nFrames = 0;
    while (!bDone || nFrames < 10) {
        Paint(TRUE);
        ++nFrames;
    }
    worker.join();
    EXPECT_FALSE(HasColor(Paint(TRUE), CBoardLayout::Get().rcBoard, kCardFrame)) << "the last frame has no card";
}

} // namespace
