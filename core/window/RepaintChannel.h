// Repaints asked for by threads other than the window's, merged until the window's thread takes them.
// Private to the window layer.
#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <memory>
#include <mutex>
#include <thread>

// The window pointer is written on the window's thread only, under the mutex like everything here.
struct RepaintChannel {
    std::mutex mutex;
    wxWindow* pWindow = nullptr;
    std::thread::id windowThread;
    bool bQueued = false;
    bool bErase = false;
    bool bWhole = false;
    wxRect rect;

    // On the window's thread.
    static void Flush(const std::shared_ptr<RepaintChannel>& pChannel);
    // Repaints pRect of the window's client area, or all of it when null, on the window's thread.
    static void Repaint(wxWindow* pWindow, bool bErase, const wxRect* pRect);
};
