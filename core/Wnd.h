// CWnd: the window operations the game calls. The base does nothing, which is what code without a
// display (and its tests) wants; the window layer derives the real windows from it.
#pragma once

#include "core/Rect.h"
#include "core/Types.h"

constexpr UINT WM_COMMAND = 0x0111;

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    // Safe to call from any thread: a real window carries the request to its own thread.
    // Null repaints the whole client area.
    virtual BOOL InvalidateRect(const RECT* pRect, BOOL bErase = TRUE);
    // WM_COMMAND for the window's OnCommand once the messages already waiting are handled; FALSE for
    // any other message or with no window. Safe to call from any thread, as the repaint is.
    virtual BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual CWnd* GetDlgItem(int nID) const;
    virtual BOOL EnableWindow(BOOL bEnable = TRUE);
    virtual void GetWindowRect(RECT* pRect) const;
    virtual void GetClientRect(RECT* pRect) const;
    virtual void ScreenToClient(RECT* pRect) const;
    virtual BOOL IsIconic() const;

    HWND m_hWnd = nullptr;
};
