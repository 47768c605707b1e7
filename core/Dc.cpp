// Device contexts, pens, brushes, fonts and bitmaps on wxWidgets, with GDI's pixel rules.
#include "core/Dc.h"

#include "core/DcWx.h"
#include "core/FontFace.h"
#include "core/TextCodec.h"
#include "core/WxHandles.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/font.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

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

namespace {

wxColour ToWxColour(COLORREF color)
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

void Fill(wxDC& dc, const PixelRect& rect, COLORREF color)
{
    if (rect.IsEmpty())
        return;
    // A fill on whole pixels with no outline is exact, unlike an outlined wx rectangle.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(color)));
    dc.DrawRectangle(rect.x, rect.y, rect.width, rect.height);
}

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

int ScreenPixelsPerInch()
{
    static const int ppi = [] {
        const int measured = wxScreenDC().GetPPI().y;
        return measured > 0 ? measured : 96;
    }();
    return ppi;
}

// The text as pango should see it: decoded, without NULs, and on one line when asked.
wxString ToWxText(std::string_view bytes, bool bSingleLine)
{
    std::string text = DecodeTextBytes(bytes);
    std::string shown;
    shown.reserve(text.size());
    for (char ch : text) {
        if (ch == '\0')
            continue;
        if (bSingleLine && (ch == '\r' || ch == '\n'))
            ch = ' ';
        shown += ch;
    }
    return wxString::FromUTF8(shown.data(), shown.size());
}

} // namespace

CGdiObject::CGdiObject() = default;
CGdiObject::~CGdiObject() = default;

BOOL CGdiObject::DeleteObject()
{
    if (!m_pImpl)
        return FALSE;
    m_pImpl.reset();
    return TRUE;
}

BOOL CPen::CreatePen(int, int, COLORREF crColor)
{
    m_pImpl = std::make_unique<Impl>();
    m_pImpl->color = crColor;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    m_pImpl = std::make_unique<Impl>();
    m_pImpl->color = crColor;
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    // As GDI: the em height in whole pixels, tenths of a point at the device's resolution, rounded.
    int ppi = ScreenPixelsPerInch();
    if (wxDC* pWxDC = GetWxDC(pDC); pWxDC && pWxDC->GetPPI().y > 0)
        ppi = pWxDC->GetPPI().y;
    const long pixels = std::lround(static_cast<double>(std::abs(nPointSize)) * ppi / 720.0);
    if (pixels <= 0)
        return FALSE;
    // wx renders points at the screen's resolution, so the pixel height is turned back into points.
    wxFontInfo info(static_cast<double>(pixels) * 72.0 / ScreenPixelsPerInch());
    const std::string face = MapFontFace(lpszFaceName ? lpszFaceName : "");
    if (face.empty())
        info.Family(wxFONTFAMILY_SWISS);
    else
        info.FaceName(wxString::FromUTF8(face.c_str()));
    wxFont font(info);
    if (!font.IsOk())
        return FALSE;
    m_pImpl = std::make_unique<Impl>();
    m_pImpl->font = font;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    wxBitmap bitmap;
    if (wxDC* pWxDC = GetWxDC(pDC); pWxDC && pWxDC->IsOk())
        bitmap.Create(nWidth, nHeight, *pWxDC);
    else
        bitmap.Create(nWidth, nHeight, 24);
    if (!bitmap.IsOk())
        return FALSE;
    {
        wxMemoryDC clear(bitmap);
        clear.SetBackground(*wxBLACK_BRUSH);
        clear.Clear();
    }
    m_pImpl = std::make_unique<Impl>();
    m_pImpl->bitmap = bitmap;
    return TRUE;
}

CDC::CDC() : m_pImpl(std::make_unique<Impl>()) {}

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    DeleteDC();
    wxDC* pLike = GetWxDC(pDC);
    auto memory = pLike && pLike->IsOk() ? std::make_unique<wxMemoryDC>(pLike) : std::make_unique<wxMemoryDC>();
    m_pImpl->memory = memory.get();
    m_pImpl->dc = memory.get();
    m_pImpl->owned = std::move(memory);
    m_hDC = reinterpret_cast<HDC>(m_pImpl.get());
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_pImpl->dc)
        return FALSE;
    // A borrowed memory context keeps its owner's bitmap.
    if (m_pImpl->memory && m_pImpl->owned)
        m_pImpl->memory->SelectObject(wxNullBitmap);
    std::unique_ptr<wxDC> owned = std::move(m_pImpl->owned);
    *m_pImpl = Impl();
    m_hDC = nullptr;
    return TRUE;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (pPen && !pPen->GetImpl())
        return nullptr;
    CPen* pOld = std::exchange(m_pImpl->pPen, pPen);
    m_pImpl->penColor = pPen ? pPen->GetImpl()->color : Impl::kDefaultPenColor;
    return pOld;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush && !pBrush->GetImpl())
        return nullptr;
    CBrush* pOld = std::exchange(m_pImpl->pBrush, pBrush);
    m_pImpl->brushColor = pBrush ? pBrush->GetImpl()->color : Impl::kDefaultBrushColor;
    return pOld;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont && !pFont->GetImpl())
        return nullptr;
    CFont* pOld = std::exchange(m_pImpl->pFont, pFont);
    m_pImpl->font = pFont ? pFont->GetImpl()->font : wxFont();
    return pOld;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (!m_pImpl->memory || (pBitmap && !pBitmap->GetImpl()))
        return nullptr;
    CBitmap* pOld = std::exchange(m_pImpl->pBitmap, pBitmap);
    // The memory context shares the bitmap's pixels, so drawing shows in the CBitmap too.
    m_pImpl->memory->SelectObject(pBitmap ? pBitmap->GetImpl()->bitmap : wxNullBitmap);
    return pOld;
}

int CDC::SetROP2(int nDrawMode)
{
    if (nDrawMode != R2_COPYPEN && nDrawMode != R2_XORPEN)
        return 0;
    return std::exchange(m_pImpl->rop, nDrawMode);
}

int CDC::GetROP2() const
{
    return m_pImpl->rop;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_pImpl->bkColor, crColor);
}

COLORREF CDC::GetBkColor() const
{
    return m_pImpl->bkColor;
}

int CDC::SetBkMode(int nBkMode)
{
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    return std::exchange(m_pImpl->bkMode, nBkMode);
}

int CDC::GetBkMode() const
{
    return m_pImpl->bkMode;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return std::exchange(m_pImpl->textColor, crColor);
}

COLORREF CDC::GetTextColor() const
{
    return m_pImpl->textColor;
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, RECT* lpRect, UINT nFormat)
{
    if (!lpszString || !lpRect)
        return 0;
    const std::size_t length = nCount < 0 ? std::strlen(lpszString) : static_cast<std::size_t>(nCount);
    const bool bSingleLine = (nFormat & DT_SINGLELINE) != 0;
    const wxString text = ToWxText(std::string_view(lpszString, length), bSingleLine);
    if (text.empty() || !m_pImpl->CanDraw())
        return 0;

    wxDC& dc = *m_pImpl->dc;
    dc.SetFont(m_pImpl->font.IsOk() ? m_pImpl->font : *wxNORMAL_FONT);
    dc.SetTextForeground(ToWxColour(m_pImpl->textColor));
    dc.SetTextBackground(ToWxColour(m_pImpl->bkColor));
    dc.SetBackgroundMode(m_pImpl->bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);

    const RECT& rc = *lpRect;
    wxArrayString lines;
    if (bSingleLine)
        lines.Add(text);
    else
        lines = wxSplit(text, '\n', '\0');

    int lineHeight = 0;
    dc.GetTextExtent(wxS("M"), nullptr, &lineHeight);
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    const PixelRect clip{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    if (clip.IsEmpty())
        return textHeight;

    // Vertical centring is for a single line only, as in GDI.
    int y = rc.top;
    if (bSingleLine && (nFormat & DT_VCENTER))
        y = (rc.top + rc.bottom - lineHeight) / 2;
    wxDCClipper clipper(dc, wxRect(clip.x, clip.y, clip.width, clip.height));
    for (wxString line : lines) {
        line.Replace(wxS("\r"), wxEmptyString);
        int width = 0;
        dc.GetTextExtent(line, &width, nullptr);
        const int x = (nFormat & DT_CENTER) ? (rc.left + rc.right - width) / 2 : rc.left;
        dc.DrawText(line, x, y);
        y += lineHeight;
    }
    return textHeight;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (dwRop != SRCCOPY || !pSrcDC || nWidth < 0 || nHeight < 0)
        return FALSE;
    if (!m_pImpl->CanDraw() || !pSrcDC->GetImpl()->CanDraw())
        return FALSE;
    if (nWidth == 0 || nHeight == 0)
        return TRUE;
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
    m_pImpl->dc->DrawIcon(icon, x, y);
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd)
{
    wxWindow* pWindow = AfxGetWxWindow(pWnd);
    if (!pWindow)
        return;
    m_pImpl->owned = std::make_unique<wxPaintDC>(pWindow);
    m_pImpl->dc = m_pImpl->owned.get();
    m_hDC = reinterpret_cast<HDC>(m_pImpl.get());
}

CPaintDC::~CPaintDC() = default;

void AttachWxDC(CDC* pDC, wxDC* pWxDC)
{
    if (!pDC)
        return;
    CDC::Impl& impl = *pDC->GetImpl();
    impl.owned.reset();
    impl.dc = pWxDC;
    impl.memory = dynamic_cast<wxMemoryDC*>(pWxDC);
    pDC->m_hDC = pWxDC ? reinterpret_cast<HDC>(&impl) : nullptr;
}

wxDC* GetWxDC(CDC* pDC)
{
    return pDC ? pDC->GetImpl()->dc : nullptr;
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
    if (impl.rop == R2_XORPEN && impl.memory) {
        XorRectangle(*impl.memory, outer, impl.penColor, impl.brushColor);
        return TRUE;
    }
    // The ring is the whole rectangle in the pen's colour with the interior filled over it.
    Fill(*impl.dc, outer, impl.penColor);
    Fill(*impl.dc, PixelRect{left + 1, top + 1, outer.width - 2, outer.height - 2}, impl.brushColor);
    return TRUE;
}
