// Rectangles, blits and icons: the drawing that must land on exactly the pixels GDI would touch.
#include "core/draw/DcImpl.h"

#include "core/draw/DcWx.h"
#include "core/draw/WxHandles.h"

#include <wx/brush.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cairo.h>

#include <algorithm>
#include <utility>

namespace {

// Fills of whole pixels in one opaque colour. Straight on the context's cairo surface where it has one:
// a wx rectangle builds a path and a brush object per call; with no outline the pixels are the same.
class CSolidFill {
public:
    CSolidFill(wxDC& dc, COLORREF color) : m_dc(dc), m_pCairo(NativeCairo(dc))
    {
        if (m_pCairo) {
            cairo_set_source_rgb(m_pCairo, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
        } else {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ToWxColour(color)));
        }
    }

    void Fill(const PixelRect& rect)
    {
        if (rect.IsEmpty())
            return;
        if (!m_pCairo) {
            m_dc.DrawRectangle(rect.x, rect.y, rect.width, rect.height);
            return;
        }
        cairo_rectangle(m_pCairo, rect.x, rect.y, rect.width, rect.height);
        cairo_fill(m_pCairo);
    }

private:
    wxDC& m_dc;
    cairo_t* m_pCairo;
};

// XOR needs the pixels underneath: read the area back, combine, and put it back.
void XorRectangle(wxMemoryDC& dc, const PixelRect& rect, COLORREF penColor, COLORREF brushColor)
{
    const wxBitmap& target = dc.GetSelectedBitmap();
    const wxRect area = wxRect(rect.x, rect.y, rect.width, rect.height).Intersect(
        wxRect(0, 0, target.GetWidth(), target.GetHeight()));
    if (area.IsEmpty())
        return;
    wxImage image = dc.GetAsBitmap(&area).ConvertToImage();
    if (!image.IsOk())
        return;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const int px = area.x + x;
            const int py = area.y + y;
            const bool onRing = px == rect.x || py == rect.y || px == rect.x + rect.width - 1
                || py == rect.y + rect.height - 1;
            const COLORREF color = onRing ? penColor : brushColor;
            image.SetRGB(x, y, static_cast<unsigned char>(image.GetRed(x, y) ^ GetRValue(color)),
                static_cast<unsigned char>(image.GetGreen(x, y) ^ GetGValue(color)),
                static_cast<unsigned char>(image.GetBlue(x, y) ^ GetBValue(color)));
        }
    }
    dc.DrawBitmap(wxBitmap(image), area.x, area.y);
}

// The part of a copy that lands opaque pixels: the source's own, where it is a bitmap without alpha.
PixelRect OpaqueCopyArea(const CDC::Impl& source, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc)
{
    if (!source.memory || xSrc < 0 || ySrc < 0)
        return PixelRect{};
    const wxBitmap& bitmap = source.memory->GetSelectedBitmap();
    if (!bitmap.IsOk() || bitmap.HasAlpha())
        return PixelRect{};
    return PixelRect{x, y, std::min(nWidth, bitmap.GetWidth() - xSrc), std::min(nHeight, bitmap.GetHeight() - ySrc)};
}

} // namespace

void CPaintCoverage::FillUncovered(wxDC& dc)
{
    if (m_bFilled || !m_pWindow)
        return;
    m_bFilled = true;
    wxRegion uncovered(wxRect(wxPoint(0, 0), m_pWindow->GetClientSize()));
    if (!m_covered.IsEmpty())
        uncovered.Subtract(m_covered);
    const wxColour background = m_pWindow->GetBackgroundColour();
    CSolidFill fill(dc, RGB(background.Red(), background.Green(), background.Blue()));
    for (wxRegionIterator rect(uncovered); rect; ++rect)
        fill.Fill(PixelRect{rect.GetX(), rect.GetY(), rect.GetW(), rect.GetH()});
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (dwRop != SRCCOPY || !pSrcDC || nWidth < 0 || nHeight < 0)
        return FALSE;
    if (!m_pImpl->CanDraw() || !pSrcDC->GetImpl()->CanDraw())
        return FALSE;
    if (nWidth == 0 || nHeight == 0)
        return TRUE;
    if (CPaintCoverage* pCoverage = m_pImpl->pCoverage) {
        const PixelRect area = OpaqueCopyArea(*pSrcDC->GetImpl(), x, y, nWidth, nHeight, xSrc, ySrc);
        if (area.IsEmpty())
            pCoverage->FillUncovered(*m_pImpl->dc);
        else
            pCoverage->Cover(area.x, area.y, area.width, area.height);
    }
    return m_pImpl->dc->Blit(x, y, nWidth, nHeight, pSrcDC->GetImpl()->dc, xSrc, ySrc, wxCOPY) ? TRUE : FALSE;
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    if (!hIcon || !m_pImpl->CanDraw())
        return FALSE;
    // DrawIcon shows an icon at the large size.
    const wxIcon icon = hIcon->bundle.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NEAREST_LARGER);
    if (!icon.IsOk())
        return FALSE;
    if (m_pImpl->pCoverage)
        m_pImpl->pCoverage->FillUncovered(*m_pImpl->dc);
    m_pImpl->dc->DrawIcon(icon, x, y);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    if (!hdc)
        return FALSE;
    CDC::Impl& impl = *reinterpret_cast<CDC::Impl*>(hdc);
    if (!impl.CanDraw())
        return FALSE;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const PixelRect outer{left, top, right - left, bottom - top};
    if (outer.IsEmpty())
        return TRUE;
    if (IsClippedAway(impl, outer))
        return TRUE;
    if (impl.rop == R2_XORPEN && impl.memory) {
        XorRectangle(*impl.memory, outer, impl.penColor, impl.brushColor);
        return TRUE;
    }
    if (impl.pCoverage)
        impl.pCoverage->Cover(outer.x, outer.y, outer.width, outer.height);
    wxDC& dc = *impl.dc;
    // Each pixel is filled once: a box of one colour in one fill, else the ring's four sides and the
    // interior apart.
    const bool bInterior = outer.width > 2 && outer.height > 2;
    if (!bInterior || impl.penColor == impl.brushColor) {
        CSolidFill(dc, bInterior ? impl.brushColor : impl.penColor).Fill(outer);
        return TRUE;
    }
    CSolidFill ring(dc, impl.penColor);
    ring.Fill(PixelRect{left, top, outer.width, 1});
    ring.Fill(PixelRect{left, bottom - 1, outer.width, 1});
    ring.Fill(PixelRect{left, top + 1, 1, outer.height - 2});
    ring.Fill(PixelRect{right - 1, top + 1, 1, outer.height - 2});
    CSolidFill(dc, impl.brushColor).Fill(PixelRect{left + 1, top + 1, outer.width - 2, outer.height - 2});
    return TRUE;
}
