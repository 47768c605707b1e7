// The screen's paint path: the board drawn off-screen, as far as the window repaints it, and shown
// in one copy, and on the game screen the Stop button through a second surface of its own.
#include "render/Screen.h"

namespace {

// The surface spans the client origin to the rectangle's far corner, so client coordinates need no
// translation; only the part inside the rectangle is ever copied.
void CreateSurface(CDC* pDC, const RECT& rc, CBitmap& bitmap, CDC& surface)
{
    bitmap.DeleteObject();
    bitmap.CreateCompatibleBitmap(pDC, rc.right, rc.bottom);
    surface.DeleteDC();
    surface.CreateCompatibleDC(pDC);
    surface.SelectObject(&bitmap);
}

void CopySurface(CDC* pDC, CDC& surface, const RECT& rc)
{
    pDC->BitBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, &surface, rc.left, rc.top, SRCCOPY);
}

} // namespace

void CScreen::Paint(CDC* pDC, CString strStatus)
{
    if (m_bRecreateBoard) {
        CreateSurface(pDC, m_rcBoard, m_bmpBoard, m_dcBoard);
        m_bRecreateBoard = FALSE;
    }
    // Only what the window repaints is drawn again: a hover change repaints a button, not the board.
    // The rest of the surface stays as the last paint left it, and the copy does not show it.
    RECT rcRepaint;
    const BOOL bClipped = pDC->GetClipBox(&rcRepaint) != ERROR;
    if (bClipped)
        m_dcBoard.IntersectClipRect(rcRepaint.left, rcRepaint.top, rcRepaint.right, rcRepaint.bottom);
    Draw(&m_dcBoard, strStatus);
    if (bClipped)
        m_dcBoard.SelectClipRgn(nullptr);
    CopySurface(pDC, m_dcBoard, m_rcBoard);
    // The strip under the board holds the title line on the title screen and Stop during a game;
    // it goes through the Stop button's surface, which spans it.
    const RECT rcTitleLine = GetTitleLineRect();
    RECT rcLineRepainted;
    const BOOL bTitleLine = m_bInGame != TRUE && !m_strTitleLine.IsEmpty() &&
                            (!bClipped || IntersectRect(&rcLineRepainted, &rcRepaint, &rcTitleLine));
    if (m_bInGame == TRUE || bTitleLine) {
        // Made when first needed: the title screen, the first frame, has no Stop button.
        if (m_bRecreateStop) {
            CreateSurface(pDC, m_rcStop, m_bmpStop, m_dcStop);
            m_bRecreateStop = FALSE;
        }
    }
    if (bTitleLine) {
        DrawTitleLine(&m_dcStop);
        CopySurface(pDC, m_dcStop, rcTitleLine);
    }
    if (m_bInGame == TRUE) {
        DrawStopButton(&m_dcStop);
        // Nothing of this surface shows outside the button: Stop's ring keeps its outer edge inside.
        if (m_rcFocusRing == m_rcStop)
            DrawFocusRing(&m_dcStop, m_rcFocusRing, TRUE);
        CopySurface(pDC, m_dcStop, m_rcStop);
    }
}
