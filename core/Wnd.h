// CWnd: the window operations the game calls. The base does nothing, which is what code without a
// display (and its tests) wants; the window layer derives the real windows from it.
#pragma once

#include "core/Rect.h"
#include "core/Types.h"

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    // Safe to call from any thread: a real window carries the request to its own thread.
    // Null repaints the whole client area.
    virtual BOOL InvalidateRect(const RECT* pRect, BOOL bErase = TRUE);

    virtual CWnd* GetDlgItem(int nID) const;
    virtual BOOL EnableWindow(BOOL bEnable = TRUE);
    virtual void GetWindowRect(RECT* pRect) const;
    virtual void GetClientRect(RECT* pRect) const;
    virtual void ScreenToClient(RECT* pRect) const;
    virtual BOOL IsIconic() const;

    HWND m_hWnd = nullptr;
};
