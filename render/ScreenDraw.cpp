// The screen's own elements: the board background, the title, the drawn buttons and the message.
#include "render/Painter.h"
#include "render/Screen.h"

namespace {

constexpr COLORREF kFrameColor = 0x008C8C8C;
constexpr COLORREF kFaceColor = 0x00262626;
constexpr COLORREF kHoverColor = 0x000000CC;
constexpr COLORREF kTitleTextColor = 0x000000CC;
constexpr COLORREF kButtonTextColor = 0x0000D1E5;
constexpr int kTitleFontSize = 400;
constexpr int kStopFontSize = 200;
// The buttons' face, smaller: the strip holds a file name and where the next deal starts.
constexpr int kTitleLineFontSize = 120;
// The keyboard's ring: in the buttons' text colour, which reads on the black board, on the buttons
// and on grey card backs, edged inside with black, which reads on white card faces.
constexpr int kRingWidth = 2;
constexpr COLORREF kRingEdgeColor = 0x00000000;

void DrawButton(CPainter& painter, const RECT& rc, COLORREF crFrame, BOOL bHover, LPCTSTR pszLabel, int nFontSize)
{
    painter.DrawBox(rc, crFrame, bHover ? kHoverColor : kFaceColor);
    painter.DrawLabel(rc, pszLabel, nFontSize, kButtonTextColor);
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
    CPainter painter(pDC, FALSE);
    painter.DrawBox(m_rcTitle, kFrameColor, kFaceColor);
    painter.DrawLabel(m_rcTitle, m_strTitle, kTitleFontSize, kTitleTextColor);
}

void CScreen::LoadTitleScreenFontsAhead(int nButtonFontSize)
{
    CPainter::LoadLabelFontAhead(kTitleFontSize);
    CPainter::LoadLabelFontAhead(nButtonFontSize);
}

void CScreen::DrawMenuButtons(CDC* pDC, int nFontSize)
{
    CPainter painter(pDC, FALSE);
    DrawButton(painter, m_rcStart, kFrameColor, m_bHoverStart, GetButtonLabel(FocusKind::Start), nFontSize);
    DrawButton(painter, m_rcExit, kFrameColor, m_bHoverExit, GetButtonLabel(FocusKind::Exit), nFontSize);
    DrawButton(painter, m_rcRead, kFrameColor, m_bHoverRead, GetButtonLabel(FocusKind::Read), nFontSize);
}

void CScreen::DrawStopButton(CDC* pDC)
{
    CPainter painter(pDC, FALSE);
    // Its border has the colour of its resting face, unlike the other three.
    DrawButton(painter, m_rcStop, kFaceColor, m_bHoverStop, GetButtonLabel(FocusKind::Stop), kStopFontSize);
}

void CScreen::DrawTitleLine(CDC* pDC)
{
    CPainter painter(pDC, FALSE);
    DrawButton(painter, GetTitleLineRect(), kFrameColor, FALSE, m_strTitleLine, kTitleLineFontSize);
}

void CScreen::DrawMessage(CDC* pDC, CString strText, int nFontSize, COLORREF color)
{
    CPainter painter(pDC, FALSE);
    painter.DrawLabel(m_rcBoard, strText, nFontSize, color);
}

void CScreen::DrawFocusRing(CDC* pDC, const RECT& rcRing)
{
    if (IsRectEmpty(&rcRing))
        return;
    CPainter painter(pDC, FALSE);
    DrawFrame(painter, rcRing, kRingWidth, kButtonTextColor);
    RECT rcEdge = rcRing;
    InflateRect(&rcEdge, -kRingWidth, -kRingWidth);
    DrawFrame(painter, rcEdge, 1, kRingEdgeColor);
}
