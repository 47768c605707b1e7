// What the game's opaque handles are on wxWidgets; only the window and drawing layers include this.
#pragma once

#include "core/Types.h"
#include "core/Wnd.h"

#include <wx/iconbndl.h>
#include <wx/window.h>

struct HICON__ {
    wxIconBundle bundle;
};

// The wx window behind a real window, or null (the do-nothing base, a window not yet created or gone).
inline wxWindow* AfxGetWxWindow(const CWnd* pWnd)
{
    return pWnd ? reinterpret_cast<wxWindow*>(pWnd->m_hWnd) : nullptr;
}

inline HWND AfxMakeHwnd(wxWindow* pWindow)
{
    return reinterpret_cast<HWND>(pWindow);
}
