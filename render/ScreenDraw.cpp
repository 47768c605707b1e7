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

void DrawButton(CPainter& painter, const RECT& rc, COLORREF crFrame, BOOL bHover, LPCTSTR pszLabel, int nFontSize)
{
    painter.DrawBox(rc, crFrame, bHover ? kHoverColor : kFaceColor);
    painter.DrawLabel(rc, pszLabel, nFontSize, kButtonTextColor);
}

} // namespace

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

void CScreen::DrawMenuButtons(CDC* pDC, int nFontSize)
{
    CPainter painter(pDC, FALSE);
    DrawButton(painter, m_rcStart, kFrameColor, m_bHoverStart, "Start", nFontSize);
    DrawButton(painter, m_rcExit, kFrameColor, m_bHoverExit, "Exit", nFontSize);
    DrawButton(painter, m_rcRead, kFrameColor, m_bHoverRead, "Read", nFontSize);
}

void CScreen::DrawStopButton(CDC* pDC)
{
    CPainter painter(pDC, FALSE);
    // Its border has the colour of its resting face, unlike the other three.
    DrawButton(painter, m_rcStop, kFaceColor, m_bHoverStop, "Stop", kStopFontSize);
}

void CScreen::DrawMessage(CDC* pDC, CString strText, int nFontSize, COLORREF color)
{
    CPainter painter(pDC, FALSE);
    painter.DrawLabel(m_rcBoard, strText, nFontSize, color);
}
