// What the drawing layer's sources share and nobody else sees: the state behind CDC and its objects.
#pragma once

#include "core/draw/Dc.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct _cairo;
class CPaintCoverage;
struct CachedLayout;

// A platform font and what measuring it costs, made once per face, size and weight and shared by
// every CFont asking for the same: fonts come and go with each label, measurements stay.
struct CachedFont {
    wxFont font;
    // Set at the first text drawn in the font.
    int nLineHeight = -1;
    // Single-line widths and laid-out lines by UTF-8 text; each emptied when it grows past kMaxTexts.
    std::unordered_map<std::string, int> widths;
    std::unordered_map<std::string, std::shared_ptr<CachedLayout>> layouts;
    static constexpr std::size_t kMaxTexts = 256;
};

struct CGdiObject::Impl {
    COLORREF color = 0;
    std::shared_ptr<CachedFont> pFont;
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
    // Null for the default font.
    std::shared_ptr<CachedFont> pFontCache;
    CBitmap* pBitmap = nullptr;
    // A paint context's record of what it covers, when its window skips the erase pass.
    CPaintCoverage* pCoverage = nullptr;
    // For a paint context, the box around the area being repainted.
    std::optional<wxRect> paintArea;
    // The box drawing is clipped to by IntersectClipRect, until SelectClipRgn takes it away.
    std::optional<wxRect> clip;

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

// The cairo context a wx context draws through (every one does on GTK 3), or null.
_cairo* NativeCairo(wxDC& dc);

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

// True when no pixel of the block can be drawn: it lies outside the context's clipping box.
bool IsClippedAway(const CDC::Impl& impl, const PixelRect& rect);

