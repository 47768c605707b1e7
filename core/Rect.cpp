// The rectangle functions of the original platform, with its exclusive right and bottom edges.
#include "core/Rect.h"

#include <algorithm>

BOOL SetRect(RECT* pRect, int left, int top, int right, int bottom)
{
    if (!pRect)
        return FALSE;
    *pRect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* pRect)
{
    return SetRect(pRect, 0, 0, 0, 0);
}

BOOL InflateRect(RECT* pRect, int dx, int dy)
{
    if (!pRect)
        return FALSE;
    pRect->left -= dx;
    pRect->top -= dy;
    pRect->right += dx;
    pRect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* pRect, int dx, int dy)
{
    if (!pRect)
        return FALSE;
    pRect->left += dx;
    pRect->right += dx;
    pRect->top += dy;
    pRect->bottom += dy;
    return TRUE;
}

BOOL PtInRect(const RECT* pRect, POINT point)
{
    return pRect && point.x >= pRect->left && point.x < pRect->right && point.y >= pRect->top &&
           point.y < pRect->bottom;
}

BOOL IsRectEmpty(const RECT* pRect)
{
    return !pRect || pRect->right <= pRect->left || pRect->bottom <= pRect->top;
}

BOOL IntersectRect(RECT* pDst, const RECT* pSrc1, const RECT* pSrc2)
{
    const RECT shared{std::max(pSrc1->left, pSrc2->left), std::max(pSrc1->top, pSrc2->top),
        std::min(pSrc1->right, pSrc2->right), std::min(pSrc1->bottom, pSrc2->bottom)};
    if (IsRectEmpty(&shared)) {
        SetRectEmpty(pDst);
        return FALSE;
    }
    *pDst = shared;
    return TRUE;
}
