// The do-nothing drawing back end: the names of Dc.h with no surface behind them, so that the model,
// the worker and the screen's logic link and run without a toolkit or a display. Objects are created
// and selected as on a real context, and nothing is ever drawn.
#include "core/draw/Dc.h"

#include "core/DialogUnits.h"

struct CGdiObject::Impl {};
struct CDC::Impl {};

CGdiObject::CGdiObject() = default;
CGdiObject::~CGdiObject() = default;

BOOL CGdiObject::DeleteObject()
{
    if (!m_pImpl)
        return FALSE;
    m_pImpl.reset();
    return TRUE;
}

BOOL CPen::CreatePen(int, int, COLORREF)
{
    m_pImpl = std::make_unique<Impl>();
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF)
{
    m_pImpl = std::make_unique<Impl>();
    return TRUE;
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR, CDC*)
{
    if (nPointSize == 0)
        return FALSE;
    m_pImpl = std::make_unique<Impl>();
    return TRUE;
}

void AfxLoadFontAhead(int, LPCTSTR) {}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    m_pImpl = std::make_unique<Impl>();
    return TRUE;
}

CDC::CDC() : m_pImpl(std::make_unique<Impl>()) {}
CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    return FALSE;
}

CPen* CDC::SelectObject(CPen*)
{
    return nullptr;
}

CBrush* CDC::SelectObject(CBrush*)
{
    return nullptr;
}

CFont* CDC::SelectObject(CFont*)
{
    return nullptr;
}

CBitmap* CDC::SelectObject(CBitmap*)
{
    return nullptr;
}

int CDC::SetROP2(int)
{
    return R2_COPYPEN;
}

int CDC::GetROP2() const
{
    return R2_COPYPEN;
}

COLORREF CDC::SetBkColor(COLORREF)
{
    return RGB(255, 255, 255);
}

COLORREF CDC::GetBkColor() const
{
    return RGB(255, 255, 255);
}

int CDC::SetBkMode(int)
{
    return OPAQUE;
}

int CDC::GetBkMode() const
{
    return OPAQUE;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    return nIndex == LOGPIXELSX || nIndex == LOGPIXELSY ? kDefaultPixelsPerInch : 0;
}

int CDC::GetClipBox(RECT* lpRect) const
{
    if (lpRect)
        *lpRect = RECT{};
    return ERROR;
}

int CDC::IntersectClipRect(int, int, int, int)
{
    return ERROR;
}

int CDC::SelectClipRgn(CRgn*)
{
    return ERROR;
}

COLORREF CDC::SetTextColor(COLORREF)
{
    return RGB(0, 0, 0);
}

COLORREF CDC::GetTextColor() const
{
    return RGB(0, 0, 0);
}

int CDC::DrawText(LPCTSTR, int, RECT*, UINT)
{
    return 0;
}

CSize CDC::GetTextExtent(LPCTSTR, int) const
{
    return CSize();
}

BOOL CDC::BitBlt(int, int, int, int, CDC*, int, int, DWORD)
{
    return TRUE;
}

BOOL CDC::DrawIcon(int, int, HICON)
{
    return TRUE;
}

CPaintDC::CPaintDC(CWnd*) {}
CPaintDC::~CPaintDC() = default;

BOOL Rectangle(HDC, int, int, int, int)
{
    return TRUE;
}
