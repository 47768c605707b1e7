// A window-sized wx surface that stands in for the window's paint device context, the board layout
// the window gives, and pixel reads for the drawing tests, the frame dumper and the benchmark.
#pragma once

#include "core/draw/Dc.h"
#include "core/draw/DcWx.h"
#include "render/Screen.h"
#include "core/window/DialogControls.h"
#include "tests/support/BoardGeometry.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>

// The window's layout: the main dialog's template at the base units the window measures, measured
// as the window measures them, so that a change to the real layout shows in every frame. Measured
// once, on first use, when wx runs.
struct CBoardLayout {
    static const BoardGeometry& Get()
    {
        static const BoardGeometry geometry = [] {
            const DialogTemplate& dialog = MainDialogTemplate();
            auto* pMeasurer = new wxFrame(nullptr, wxID_ANY, "");
            const DialogBaseUnits units = MeasureDialogBaseUnits(dialog, MakeDialogFont(dialog), *pMeasurer);
            pMeasurer->Destroy();
            return ComputeBoardGeometry(units);
        }();
        return geometry;
    }

    static void Apply(CScreen& screen)
    {
        const BoardGeometry& layout = Get();
        screen.SetBoardRect(layout.rcBoard);
        screen.m_rcTitle = layout.rcTitle;
        screen.m_rcStart = layout.rcStart;
        screen.m_rcStop = layout.rcStop;
        screen.m_rcExit = layout.rcExit;
        screen.m_rcRead = layout.rcRead;
    }
};

class CFrameSurface {
public:
    CFrameSurface(int nWidth, int nHeight, COLORREF crBackground) : m_bitmap(nWidth, nHeight, 24)
    {
        m_memory.SelectObject(m_bitmap);
        Clear(crBackground);
        AttachWxDC(&m_dc, &m_memory);
    }
    CFrameSurface(const CFrameSurface&) = delete;
    CFrameSurface& operator=(const CFrameSurface&) = delete;
    ~CFrameSurface()
    {
        AttachWxDC(&m_dc, nullptr);
        m_memory.SelectObject(wxNullBitmap);
    }

    CDC* GetDC() { return &m_dc; }
    wxDC* GetWxDC() { return &m_memory; }

    // As the window erases its background.
    void Clear(COLORREF color)
    {
        m_memory.SetBackground(wxBrush(wxColour(GetRValue(color), GetGValue(color), GetBValue(color))));
        m_memory.Clear();
    }

    wxImage Snapshot()
    {
        m_memory.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_memory.SelectObject(m_bitmap);
        return image;
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_memory;
    CDC m_dc;
};

inline COLORREF PixelAt(const wxImage& image, int x, int y)
{
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The smallest rectangle holding every pixel of area that is not crBackground; empty when none is.
inline RECT InkBounds(const wxImage& image, RECT area, COLORREF crBackground)
{
    RECT ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (PixelAt(image, x, y) == crBackground)
                continue;
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    if (ink.left >= ink.right)
        return RECT{};
    return ink;
}

inline bool HasColor(const wxImage& image, RECT area, COLORREF color)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (PixelAt(image, x, y) == color)
                return true;
        }
    }
    return false;
}
