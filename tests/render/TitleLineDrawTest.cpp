// The title line under the board: drawn in the strip where Stop shows during a game, in the buttons'
// colours, on the title screen only, and nothing else of the frame changes for it.
#include "cards/CardBoard.h"
#include "tests/support/FrameSurface.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWindow = RGB(240, 240, 240);
constexpr COLORREF kGrey = 0x008C8C8C;
constexpr COLORREF kDark = 0x00262626;
constexpr COLORREF kYellow = 0x0000D1E5;

// Pixels of a that differ from b, outside the rectangle given.
long DifferencesOutside(const wxImage& a, const wxImage& b, const RECT& rcExcept)
{
    long nDiffering = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (!PtInRect(&rcExcept, POINT{x, y}) && PixelAt(a, x, y) != PixelAt(b, x, y))
                ++nDiffering;
        }
    }
    return nDiffering;
}

wxImage PaintFrame(BOOL bInGame, const CString& strLine, const RECT* pRepaint = nullptr)
{
    CCardBoard board;
    CBoardLayout::Apply(board);
    board.SetTitle("Twinflip");
    board.SetTitleLine(strLine);
    board.m_bInGame = bInGame;
    CFrameSurface window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, kWindow);
    if (pRepaint)
        window.GetDC()->IntersectClipRect(pRepaint->left, pRepaint->top, pRepaint->right, pRepaint->bottom);
    board.Paint(window.GetDC(), "");
    return window.Snapshot();
}

TEST(TitleLineDrawTest, OnTheTitleScreen_FillsTheStripUnderTheBoardAsAButton)
{
    CCardBoard board;
    CBoardLayout::Apply(board);
    const RECT rcStrip = board.GetTitleLineRect();
    EXPECT_EQ(rcStrip, (RECT{CBoardLayout::Get().rcBoard.left, CBoardLayout::Get().rcStop.top, CBoardLayout::Get().rcStop.right,
                           CBoardLayout::Get().rcStop.bottom}));
    ASSERT_GE(rcStrip.top, CBoardLayout::Get().rcBoard.bottom) << "under the board";

    const wxImage line = PaintFrame(FALSE, "animals.csv · 18 rows · next: rows 6–10 of 18");
    const wxImage none = PaintFrame(FALSE, "");
    EXPECT_EQ(PixelAt(line, rcStrip.left, rcStrip.top), kGrey) << "the buttons' frame";
    EXPECT_EQ(PixelAt(line, rcStrip.right - 1, rcStrip.bottom - 1), kGrey);
    EXPECT_EQ(PixelAt(line, rcStrip.left + 2, rcStrip.top + 2), kDark) << "the buttons' face";
    const RECT ink = InkBounds(line, RECT{rcStrip.left + 1, rcStrip.top + 1, rcStrip.right - 1, rcStrip.bottom - 1}, kDark);
    EXPECT_TRUE(HasColor(line, ink, kYellow)) << "the buttons' text colour";
    EXPECT_GT(ink.left, rcStrip.left + 1) << "the line fits the strip: not cut at its left";
    EXPECT_LT(ink.right, rcStrip.right - 1) << "nor at its right";
    EXPECT_EQ(DifferencesOutside(line, none, rcStrip), 0) << "the rest of the frame as without a line";
    EXPECT_EQ(PixelAt(none, rcStrip.left + 2, rcStrip.top + 2), kWindow) << "without a line the strip stays bare";
}

TEST(TitleLineDrawTest, DuringAGameOrForAHoverElsewhere_IsNotDrawn)
{
    const CString strLine = "animals.csv · 18 rows";
    EXPECT_EQ(DifferencesOutside(PaintFrame(TRUE, strLine), PaintFrame(TRUE, ""), RECT{}), 0)
        << "the game screen's strip is Stop's";
    // A hover repaints its button only: the strip is neither drawn nor copied.
    const RECT rcStart = CBoardLayout::Get().rcStart;
    EXPECT_EQ(DifferencesOutside(PaintFrame(FALSE, strLine, &rcStart), PaintFrame(FALSE, "", &rcStart), RECT{}), 0);
}

} // namespace
