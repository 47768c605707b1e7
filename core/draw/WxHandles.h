// What the game's opaque handles are on wxWidgets; only the window and drawing layers include this.
#pragma once

#include "core/Types.h"
#include "core/Wnd.h"

#include <wx/iconbndl.h>
#include <wx/window.h>

#include <functional>
#include <utility>

// Used on the window's thread only. The larger pictures, which only a window's icon shows, wait to be
// decoded until a window asks for them.
struct HICON__ {
    const wxIconBundle& WithLargerPictures()
    {
        if (addLargerPictures)
            std::exchange(addLargerPictures, nullptr)(bundle);
        return bundle;
    }
    bool HasLargerPicturesToCome() const { return static_cast<bool>(addLargerPictures); }

    wxIconBundle bundle;
    std::function<void(wxIconBundle&)> addLargerPictures;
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
