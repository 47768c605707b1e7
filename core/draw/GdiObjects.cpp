// Pens, brushes, fonts and bitmaps: made on wxWidgets, held by the objects until deleted.
#include "core/draw/DcImpl.h"

#include "core/draw/DcWx.h"
#include "core/FontFace.h"

#include <wx/gdicmn.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

int ScreenPixelsPerInch()
{
    static const int ppi = [] {
        // What a screen context reports, without making one on the root window.
        const int measured = wxGetDisplayPPI().y;
        return measured > 0 ? measured : 96;
    }();
    return ppi;
}

wxFont MakeWxFont(long nPixels, LPCTSTR lpszFaceName)
{
    TakeFontsLoadedAhead();
    // wx renders points at the screen's resolution, so the pixel height is turned back into points.
    wxFontInfo info(static_cast<double>(nPixels) * 72.0 / ScreenPixelsPerInch());
    const std::string face = MapFontFace(lpszFaceName ? lpszFaceName : "");
    if (face.empty())
        info.Family(wxFONTFAMILY_SWISS);
    else
        info.FaceName(wxString::FromUTF8(face.c_str()));
    return wxFont(info);
}

namespace {
// Every font the game makes is of normal weight, so face and pixel height tell them apart.
std::shared_ptr<CachedFont> FindFont(LPCTSTR lpszFaceName, long pixels)
{
    static std::map<std::pair<std::string, long>, std::shared_ptr<CachedFont>> fonts;
    const std::pair<std::string, long> key{lpszFaceName ? lpszFaceName : "", pixels};
    std::shared_ptr<CachedFont>& pCached = fonts[key];
    if (pCached)
        return pCached;
    wxFont font = MakeWxFont(pixels, lpszFaceName);
    if (!font.IsOk()) {
        fonts.erase(key);
        return nullptr;
    }
    pCached = std::make_shared<CachedFont>();
    pCached->font = font;
    return pCached;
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
    std::shared_ptr<CachedFont> pCached = FindFont(lpszFaceName, pixels);
    if (!pCached)
        return FALSE;
    m_pImpl = std::make_unique<Impl>();
    m_pImpl->pFont = std::move(pCached);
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
