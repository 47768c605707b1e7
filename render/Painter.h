// The two primitives everything on the board is made of, boxes and centred one-line labels, and the
// scope that lends a box its pen and brush.
#pragma once

#include "core/draw/Dc.h"
#include "core/Rect.h"
#include "core/String.h"

// Bound to one device context for one drawing routine; owns nothing. Each call makes and deletes
// its own pen, brush or font and leaves the context's pen, brush, font and text colour as it found
// them; a box leaves R2_COPYPEN and a black background colour, a label TRANSPARENT background mode.
class CPainter {
public:
    CPainter(CDC* pDC, BOOL bXor);
    virtual ~CPainter() = default;

    void DrawBox(RECT rc, COLORREF crPen, COLORREF crBrush);
    // One line centred both ways in rc and clipped to it; nFontSize in tenths of a point.
    void DrawLabel(RECT rc, CString strText, int nFontSize, COLORREF crText);
    // As DrawLabel in the square around the point whose side is nFontSize pixels at 96 dpi, scaled
    // with the text at another resolution.
    void DrawLabelCentered(int x, int y, CString strText, int nFontSize, COLORREF crText);
    void DrawLabelCentered(POINT point, CString strText, int nFontSize, COLORREF crText);
    // The square DrawLabelCentered draws in.
    RECT GetLabelSquare(int x, int y, int nFontSize) const;
    // One line of text as DrawLabel shows it in the labels' font of that size: its width and height.
    CSize MeasureLabel(LPCTSTR lpszText, int nCount, int nFontSize);
    // Has the labels' font of that size found while the program starts (see AfxLoadFontAhead).
    static void LoadLabelFontAhead(int nFontSize);

private:
    CDC* m_pDC;
    BOOL m_bXor;
};

// Puts back the pen and brush selected before and the copy raster operation.
class CDrawModeScope {
public:
    CDrawModeScope(CDC* pDC, BOOL bXor);
    CDrawModeScope(const CDrawModeScope&) = delete;
    CDrawModeScope& operator=(const CDrawModeScope&) = delete;
    virtual ~CDrawModeScope();

protected:
    CBrush* m_pOldBrush = nullptr;
    CPen* m_pOldPen = nullptr;
    CBrush m_brush;
    CPen m_pen;
    CDC* m_pDC;
};

// Selects a one-pixel solid pen and a solid brush for the life of one box.
class CPenBrushScope : public CDrawModeScope {
public:
    CPenBrushScope(CDC* pDC, COLORREF crPen, COLORREF crBrush, BOOL bXor);
};
