// The drawing part of the platform layer: device contexts, pens, brushes, fonts and bitmaps with the
// effects of the original platform's GDI. The game sees only these names; wxWidgets stays inside.
#pragma once

#include "core/Rect.h"
#include "core/String.h"
#include "core/Types.h"

#include <memory>

class CWnd;

using COLORREF = DWORD;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF color) { return static_cast<int>(color & 0xFF); }
constexpr int GetGValue(COLORREF color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF color) { return static_cast<int>((color >> 16) & 0xFF); }

constexpr int PS_SOLID = 0;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_CENTER = 0x01;
constexpr UINT DT_VCENTER = 0x04;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr DWORD SRCCOPY = 0x00CC0020;

class CDC;

class CGdiObject {
public:
    CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();
    BOOL DeleteObject();
    struct Impl;
    Impl* GetImpl() const { return m_pImpl.get(); }

protected:
    std::unique_ptr<Impl> m_pImpl;
};

class CPen : public CGdiObject {
public:
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF crColor);
};

class CFont : public CGdiObject {
public:
    // Tenths of a point, converted for the screen when pDC is null.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
};

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Each returns the object selected before (null when there was none).
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);

    int SetROP2(int nDrawMode);
    int GetROP2() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;

    int DrawText(LPCTSTR lpszString, int nCount, RECT* lpRect, UINT nFormat);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);

    HDC m_hDC = nullptr;
    struct Impl;
    Impl* GetImpl() const { return m_pImpl.get(); }

protected:
    std::unique_ptr<Impl> m_pImpl;
};

// Paints a window between its construction and destruction, as inside a paint handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};

// Outlines with the selected pen and fills with the selected brush, pixel-exact: right and bottom exclusive.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
