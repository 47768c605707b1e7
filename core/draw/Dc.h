// The drawing part of the platform layer: device contexts, pens, brushes, fonts and bitmaps with the
// effects of the original platform's GDI. The game sees only these names; wxWidgets stays inside.
// Two back ends define them: wx (Dc.cpp and its neighbours) and, for programs without a display,
// DcNull.cpp, which draws nothing. A program links one, by its TWINFLIP_TOOLKIT property.
//
// A device context starts with a black one-pixel pen, a white brush, the default font, black text on
// a white opaque background and R2_COPYPEN. SelectObject gives back the object selected before, null
// standing for that default, and selecting null puts the default back: so a scope that saves and
// restores leaves the context exactly as it found it. The context keeps a copy of what it needs from
// a selected pen, brush or font, so deleting one while it is selected cannot leave it dangling.
// A context with no surface (a memory context without a bitmap) keeps its state and draws nothing.
//
// Threads: a device context and its objects belong to the window's thread.
#pragma once

#include "core/Rect.h"
#include "core/String.h"
#include "core/Types.h"

#include <memory>

class CRgn;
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
// What the clipping calls return: the kind of clipping region left.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_CENTER = 0x01;
constexpr UINT DT_VCENTER = 0x04;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

class CDC;

class CGdiObject {
public:
    CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();
    // FALSE when there was nothing to delete.
    BOOL DeleteObject();
    struct Impl;
    // Null until a Create call succeeds.
    Impl* GetImpl() const { return m_pImpl.get(); }

protected:
    std::unique_ptr<Impl> m_pImpl;
};

// Pens are one pixel wide and solid: the game draws with no other.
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
    // Tenths of a point, converted at the text resolution (see CDC::GetDeviceCaps), pDC or not.
    // "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" (in UTF-8 or code page 932) are shown with the IPA Gothic
    // faces that stand in for them on Linux; any other face with the system's sans-serif.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
};

// A font the program's first frame draws with, as CreatePointFont takes it, named before the program
// starts: it is found while the window is made. Later calls are ignored.
void AfxLoadFontAhead(int nPointSize, LPCTSTR lpszFaceName);

class CBitmap : public CGdiObject {
public:
    // Created black. FALSE, and nothing created, for an empty size.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
};

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // A memory context like pDC (like the screen when pDC is null); one held before is deleted first.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Each returns the object selected before (null for the default). An object never created is
    // refused: null comes back and nothing changes. A bitmap goes only into a memory context.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);

    // R2_COPYPEN or R2_XORPEN; XOR takes effect on memory contexts, where the pixels can be read back.
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    // LOGPIXELSX and LOGPIXELSY: the text resolution that point sizes are converted at; 0 for others.
    int GetDeviceCaps(int nIndex) const;

    // The text is bytes: valid UTF-8 is shown as UTF-8, anything else as code page 932. nCount -1
    // means up to the terminating zero. With DT_SINGLELINE line breaks do not break the line.
    // Always clipped to the rectangle. Returns the height of the text drawn.
    int DrawText(LPCTSTR lpszString, int nCount, RECT* lpRect, UINT nFormat);
    // The width of the text as DrawText shows it on one line in the selected font, and the height of
    // that line; nothing without a surface. Measures what it is given: a caller bounds a long text.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    // The box around what drawing can reach: the area being repainted for a paint context, the
    // surface or the rectangle it was clipped to for a memory one. ERROR with nothing to draw on.
    int GetClipBox(RECT* lpRect) const;
    // Drawing is clipped to the box's part inside x1..x2-1 by y1..y2-1 from now on.
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    // Null only: takes the clipping away again.
    int SelectClipRgn(CRgn* pRgn);
    // SRCCOPY only.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // hIcon comes from AfxLoadIcon; drawn at 32 x 32.
    BOOL DrawIcon(int x, int y, HICON hIcon);

    // Set while the context has something to draw on; what Rectangle is given.
    HDC m_hDC = nullptr;
    struct Impl;
    Impl* GetImpl() const { return m_pImpl.get(); }

protected:
    std::unique_ptr<Impl> m_pImpl;
};

// Paints a window between its construction and destruction; only inside the window's paint handler.
// With no window behind pWnd it draws nowhere.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};

// Outlines with the selected pen and fills with the selected brush, pixel-exact as GDI: the pen takes
// the outermost ring of left..right-1 by top..bottom-1, corners included; right and bottom are outside.
// Reversed edges are swapped first; an empty rectangle draws nothing.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
