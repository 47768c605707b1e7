// CScreen: the abstract base of the game's one screen: its layout, hover state, title or game screen,
// and the two off-screen surfaces it paints through.
//
// Threads: the rectangles and the title are written once on the window's thread before the worker
// first starts and only read afterwards. The hover flags, the keyboard focus, the title line, the
// look and the surfaces belong to the window's thread: it sets the line and paints it, so the line
// needs no lock. m_bInGame is written by both threads and read by the painting: an atomic.
#pragma once

#include "core/draw/Dc.h"
#include "core/Rect.h"
#include "core/String.h"
#include "render/BoardPalette.h"
#include "render/KeyFocus.h"

#include <atomic>

class CScreen {
public:
    CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;
    virtual ~CScreen();

    // Must draw the whole board area into pDC.
    virtual void Draw(CDC* pDC, CString strStatus) = 0;
    virtual void SetBoardRect(RECT rcBoard);

    void Reset();
    void SetTitle(CString strTitle);
    // One line of plain text on the title screen, in the strip under the board where Stop shows
    // during a game; empty draws nothing there. The window repaints once it has set it.
    void SetTitleLine(const CString& strLine);
    CString GetTitleLine() const;
    // The strip: from the board's left edge to Stop's right edge, as high as Stop.
    RECT GetTitleLineRect() const;
    void UpdateHover(POINT point);
    BOOL PtInStart(POINT point) const;
    BOOL PtInStop(POINT point) const;
    BOOL PtInExit(POINT point) const;
    BOOL PtInRead(POINT point) const;

    void Paint(CDC* pDC, CString strStatus);

    void DrawBackground(CDC* pDC, COLORREF color);
    void DrawTitle(CDC* pDC);
    void DrawMenuButtons(CDC* pDC, int nFontSize);
    // The fonts of the title screen, the first frame, found while the program starts.
    static void LoadTitleScreenFontsAhead(int nButtonFontSize);
    void DrawStopButton(CDC* pDC);
    void DrawTitleLine(CDC* pDC);
    // The text drawn on a button; empty for anything else.
    static LPCTSTR GetButtonLabel(FocusKind kind);
    void DrawMessage(CDC* pDC, CString strText, int nFontSize, COLORREF color);
    // The keyboard's ring along the inside of rcRing, its outer edge just outside, or with
    // bEdgeInside one pixel further in, edge and all; nothing while rcRing is empty.
    void DrawFocusRing(CDC* pDC, RECT rcRing, BOOL bEdgeInside = FALSE);
    // The colours of the look shown.
    const BoardPalette& GetPalette() const { return GetBoardPalette(m_bHighContrast); }

    RECT m_rcBoard;
    RECT m_rcTitle;
    RECT m_rcStart;
    RECT m_rcStop;
    RECT m_rcExit;
    RECT m_rcRead;
    BOOL m_bHoverStart = FALSE;
    BOOL m_bHoverStop = FALSE;
    BOOL m_bHoverExit = FALSE;
    BOOL m_bHoverRead = FALSE;
    std::atomic<BOOL> m_bInGame{FALSE};
    CString m_strTitle;
    CKeyFocus m_focus;
    CString m_strTitleLine;
    // The item the last frame drew the ring round; empty while it does not show. A face-up card's
    // ring goes round its face, which is drawn lifted off this place.
    RECT m_rcFocusRing;
    // The high-contrast look instead of the game's own, as the desktop asks.
    BOOL m_bHighContrast = FALSE;

    BOOL m_bRecreateBoard = TRUE;
    BOOL m_bRecreateStop = TRUE;
    CDC m_dcBoard;
    CDC m_dcStop;
    CBitmap m_bmpBoard;
    CBitmap m_bmpStop;
};
