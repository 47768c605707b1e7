// Boxes and labels on a device context, each with its own short-lived pen, brush or font.
#include "render/Painter.h"

#include "core/DialogUnits.h"

namespace {

constexpr COLORREF kBoxBackgroundColor = RGB(0, 0, 0);
constexpr LPCTSTR kLabelFace = "ＭＳ ゴシック";
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

} // namespace

CPainter::CPainter(CDC* pDC, BOOL bXor) : m_pDC(pDC), m_bXor(bXor) {}

void CPainter::DrawBox(RECT rc, COLORREF crPen, COLORREF crBrush)
{
    CPenBrushScope scope(m_pDC, crPen, crBrush, m_bXor);
    Rectangle(m_pDC->m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

void CPainter::DrawLabel(RECT rc, CString strText, int nFontSize, COLORREF crText)
{
    CFont font;
    font.CreatePointFont(nFontSize, kLabelFace, nullptr);
    CFont* pOldFont = m_pDC->SelectObject(&font);
    const COLORREF crOldText = m_pDC->SetTextColor(crText);
    m_pDC->SetBkMode(TRANSPARENT);
    m_pDC->DrawText(strText, strText.GetLength(), &rc, kLabelFormat);
    m_pDC->SetTextColor(crOldText);
    m_pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

void CPainter::LoadLabelFontAhead(int nFontSize)
{
    AfxLoadFontAhead(nFontSize, kLabelFace);
}

void CPainter::DrawLabelCentered(int x, int y, CString strText, int nFontSize, COLORREF crText)
{
    DrawLabel(GetLabelSquare(x, y, nFontSize), strText, nFontSize, crText);
}

RECT CPainter::GetLabelSquare(int x, int y, int nFontSize) const
{
    // nFontSize pixels at 96 dpi, and as much larger as the text is at the context's resolution.
    const int nSide = MulDiv(nFontSize, m_pDC->GetDeviceCaps(LOGPIXELSY), kDefaultPixelsPerInch);
    RECT rc;
    rc.left = x - nSide / 2;
    rc.right = rc.left + nSide;
    rc.top = y - nSide / 2;
    rc.bottom = rc.top + nSide;
    return rc;
}

CSize CPainter::MeasureLabel(LPCTSTR lpszText, int nCount, int nFontSize)
{
    CFont font;
    font.CreatePointFont(nFontSize, kLabelFace, nullptr);
    CFont* pOldFont = m_pDC->SelectObject(&font);
    const CSize size = m_pDC->GetTextExtent(lpszText, nCount);
    m_pDC->SelectObject(pOldFont);
    font.DeleteObject();
    return size;
}

void CPainter::DrawLabelCentered(POINT point, CString strText, int nFontSize, COLORREF crText)
{
    DrawLabelCentered(point.x, point.y, strText, nFontSize, crText);
}

CDrawModeScope::CDrawModeScope(CDC* pDC, BOOL bXor) : m_pDC(pDC)
{
    if (bXor)
        m_pDC->SetROP2(R2_XORPEN);
}

CDrawModeScope::~CDrawModeScope()
{
    m_pDC->SelectObject(m_pOldPen);
    m_pDC->SelectObject(m_pOldBrush);
    m_pen.DeleteObject();
    m_brush.DeleteObject();
    m_pDC->SetROP2(R2_COPYPEN);
}

CPenBrushScope::CPenBrushScope(CDC* pDC, COLORREF crPen, COLORREF crBrush, BOOL bXor) : CDrawModeScope(pDC, bXor)
{
    m_pDC->SetBkColor(kBoxBackgroundColor);
    m_pen.CreatePen(PS_SOLID, 1, crPen);
    m_brush.CreateSolidBrush(crBrush);
    m_pOldPen = m_pDC->SelectObject(&m_pen);
    m_pOldBrush = m_pDC->SelectObject(&m_brush);
}
