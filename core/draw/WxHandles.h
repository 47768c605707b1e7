// What the game's opaque handles are on wxWidgets; only the window and drawing layers include this.
#pragma once

#include "core/Types.h"
#include "core/Wnd.h"

#include <wx/iconbndl.h>
#include <wx/window.h>

#include <functional>
#include <mutex>

// The pictures are decoded when first asked for, so that a program can start without waiting for them.
struct HICON__ {
    const wxIconBundle& Bundle()
    {
        std::call_once(decoded, [this] {
            if (decode)
                decode(bundle);
        });
        return bundle;
    }

    wxIconBundle bundle;
    std::function<void(wxIconBundle&)> decode;
    std::once_flag decoded;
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
