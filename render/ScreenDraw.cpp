// The screen's own elements: the board background, the title, the drawn buttons and the message.
#include "render/Painter.h"
#include "render/Screen.h"

namespace {

constexpr int kTitleFontSize = 400;
constexpr int kStopFontSize = 200;
// The buttons' face, smaller: the strip holds a file name and where the next deal starts.
constexpr int kTitleLineFontSize = 120;
// The keyboard's ring: two pixels of the ring's colour along the inside of the item, edged with one
// pixel on either side, so that it reads on every ground, the board and the buttons, grey backs and
// white faces, a face's shadow and the window's background round Stop.
constexpr int kRingWidth = 2;
constexpr int kRingEdgeWidth = 1;

void DrawButton(CPainter& painter, const RECT& rc, const BoxColors& colors, LPCTSTR pszLabel, int nFontSize)
{
    painter.DrawBox(rc, colors.crFrame, colors.crFace);
    painter.DrawLabel(rc, pszLabel, nFontSize, colors.crText);
}

// A frame nWidth pixels wide along the inside of rc, drawn as four strips.
void DrawFrame(CPainter& painter, const RECT& rc, int nWidth, COLORREF color)
{
    painter.DrawBox(RECT{rc.left, rc.top, rc.right, rc.top + nWidth}, color, color);
    painter.DrawBox(RECT{rc.left, rc.bottom - nWidth, rc.right, rc.bottom}, color, color);
    painter.DrawBox(RECT{rc.left, rc.top + nWidth, rc.left + nWidth, rc.bottom - nWidth}, color, color);
    painter.DrawBox(RECT{rc.right - nWidth, rc.top + nWidth, rc.right, rc.bottom - nWidth}, color, color);
}

} // namespace

LPCTSTR CScreen::GetButtonLabel(FocusKind kind)
{
    switch (kind) {
    case FocusKind::Read:
        return "Read";
    case FocusKind::Start:
        return "Start";
    case FocusKind::Exit:
        return "Exit";
    case FocusKind::Stop:
        return "Stop";
    default:
        return "";
    }
}

void CScreen::DrawBackground(CDC* pDC, COLORREF color)
{
    CPainter painter(pDC, FALSE);
    painter.DrawBox(m_rcBoard, color, color);
}

void CScreen::DrawTitle(CDC* pDC)
{
    const BoxColors& colors = GetPalette().title;
    CPainter painter(pDC, FALSE);
    painter.DrawBox(m_rcTitle, colors.crFrame, colors.crFace);
    painter.DrawLabel(m_rcTitle, m_strTitle, kTitleFontSize, colors.crText);
}

void CScreen::LoadTitleScreenFontsAhead(int nButtonFontSize)
{
    CPainter::LoadLabelFontAhead(kTitleFontSize);
    CPainter::LoadLabelFontAhead(nButtonFontSize);
}

void CScreen::DrawMenuButtons(CDC* pDC, int nFontSize)
{
    const BoardPalette& palette = GetPalette();
    const auto colors = [&palette](BOOL bHover) -> const BoxColors& { return bHover ? palette.buttonHover : palette.button; };
    CPainter painter(pDC, FALSE);
    DrawButton(painter, m_rcStart, colors(m_bHoverStart), GetButtonLabel(FocusKind::Start), nFontSize);
    DrawButton(painter, m_rcExit, colors(m_bHoverExit), GetButtonLabel(FocusKind::Exit), nFontSize);
    DrawButton(painter, m_rcRead, colors(m_bHoverRead), GetButtonLabel(FocusKind::Read), nFontSize);
}

void CScreen::DrawStopButton(CDC* pDC)
{
    const BoardPalette& palette = GetPalette();
    CPainter painter(pDC, FALSE);
    DrawButton(painter, m_rcStop, m_bHoverStop ? palette.stopHover : palette.stop, GetButtonLabel(FocusKind::Stop),
        kStopFontSize);
}

void CScreen::DrawTitleLine(CDC* pDC)
{
    CPainter painter(pDC, FALSE);
    DrawButton(painter, GetTitleLineRect(), GetPalette().button, m_strTitleLine, kTitleLineFontSize);
}

void CScreen::DrawMessage(CDC* pDC, CString strText, int nFontSize, COLORREF color)
{
    CPainter painter(pDC, FALSE);
    painter.DrawLabel(m_rcBoard, strText, nFontSize, color);
}

void CScreen::DrawFocusRing(CDC* pDC, RECT rcRing, BOOL bEdgeInside)
{
    if (IsRectEmpty(&rcRing))
        return;
    if (bEdgeInside)
        InflateRect(&rcRing, -kRingEdgeWidth, -kRingEdgeWidth);
    const BoardPalette& palette = GetPalette();
    CPainter painter(pDC, FALSE);
    RECT rcOuterEdge = rcRing;
    InflateRect(&rcOuterEdge, kRingEdgeWidth, kRingEdgeWidth);
    DrawFrame(painter, rcOuterEdge, kRingEdgeWidth, palette.crRingEdge);
    DrawFrame(painter, rcRing, kRingWidth, palette.crRing);
    RECT rcInnerEdge = rcRing;
    InflateRect(&rcInnerEdge, -kRingWidth, -kRingWidth);
    DrawFrame(painter, rcInnerEdge, kRingEdgeWidth, palette.crRingEdge);
}
