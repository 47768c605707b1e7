// What the drawing layer's sources share and nobody else sees: the state behind CDC and its objects.
#pragma once

#include "core/draw/Dc.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <memory>

struct CGdiObject::Impl {
    COLORREF color = 0;
    wxFont font;
    wxBitmap bitmap;
};

struct CDC::Impl {
    std::unique_ptr<wxDC> owned;
    wxDC* dc = nullptr;
    wxMemoryDC* memory = nullptr;

    CPen* pPen = nullptr;
    COLORREF penColor = kDefaultPenColor;
    CBrush* pBrush = nullptr;
    COLORREF brushColor = kDefaultBrushColor;
    CFont* pFont = nullptr;
    wxFont font;
    CBitmap* pBitmap = nullptr;

    int rop = R2_COPYPEN;
    COLORREF bkColor = kDefaultBkColor;
    int bkMode = OPAQUE;
    COLORREF textColor = kDefaultTextColor;

    static constexpr COLORREF kDefaultPenColor = RGB(0, 0, 0);
    static constexpr COLORREF kDefaultBrushColor = RGB(255, 255, 255);
    static constexpr COLORREF kDefaultBkColor = RGB(255, 255, 255);
    static constexpr COLORREF kDefaultTextColor = RGB(0, 0, 0);

    // A memory context without a bitmap has nothing to draw on; wx would assert.
    bool CanDraw() const
    {
        if (!dc || !dc->IsOk())
            return false;
        return !memory || memory->GetSelectedBitmap().IsOk();
    }
};

inline wxColour ToWxColour(COLORREF color)
{
    return wxColour(static_cast<unsigned char>(GetRValue(color)), static_cast<unsigned char>(GetGValue(color)),
        static_cast<unsigned char>(GetBValue(color)));
}

// A block of whole pixels, x..x+width-1 by y..y+height-1.
struct PixelRect {
    int x;
    int y;
    int width;
    int height;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};
