// CScreen's layout and state: the rectangles, the title, the hover flags and the in-game flag.
#include "render/Screen.h"

#include <utility>

CScreen::CScreen()
{
    Reset();
}

CScreen::~CScreen()
{
    // Each surface's bitmap is selected into its device context, so the context goes first.
    m_dcBoard.DeleteDC();
    m_dcStop.DeleteDC();
    m_bmpBoard.DeleteObject();
    m_bmpStop.DeleteObject();
}

void CScreen::Reset()
{
    SetRectEmpty(&m_rcBoard);
    SetRectEmpty(&m_rcTitle);
    SetRectEmpty(&m_rcStart);
    SetRectEmpty(&m_rcStop);
    SetRectEmpty(&m_rcExit);
    SetRectEmpty(&m_rcRead);
    m_strTitle = "";
    m_strTitleLine = "";
    m_bHoverStart = FALSE;
    m_bHoverStop = FALSE;
    m_bHoverExit = FALSE;
    m_bHoverRead = FALSE;
    m_bInGame = FALSE;
    m_focus = CKeyFocus();
    SetRectEmpty(&m_rcFocusRing);
}

void CScreen::SetBoardRect(RECT rcBoard)
{
    m_rcBoard = rcBoard;
}

void CScreen::SetTitle(CString strTitle)
{
    m_strTitle = std::move(strTitle);
}

void CScreen::SetTitleLine(const CString& strLine)
{
    m_strTitleLine = strLine;
}

CString CScreen::GetTitleLine() const
{
    return m_strTitleLine;
}

RECT CScreen::GetTitleLineRect() const
{
    return RECT{m_rcBoard.left, m_rcStop.top, m_rcStop.right, m_rcStop.bottom};
}

// Every flag follows the mouse whichever screen shows; leaving the window changes none of them.
void CScreen::UpdateHover(POINT point)
{
    m_bHoverStart = PtInStart(point) ? TRUE : FALSE;
    m_bHoverStop = PtInStop(point) ? TRUE : FALSE;
    m_bHoverExit = PtInExit(point) ? TRUE : FALSE;
    m_bHoverRead = PtInRead(point) ? TRUE : FALSE;
}

BOOL CScreen::PtInStart(POINT point) const
{
    return PtInRect(&m_rcStart, point);
}

BOOL CScreen::PtInStop(POINT point) const
{
    return PtInRect(&m_rcStop, point);
}

BOOL CScreen::PtInExit(POINT point) const
{
    return PtInRect(&m_rcExit, point);
}

BOOL CScreen::PtInRead(POINT point) const
{
    return PtInRect(&m_rcRead, point);
}
