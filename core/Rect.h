// RECT, POINT, SIZE and the rectangle functions: left and top edges inside, right and bottom outside.
#pragma once

#include "core/Types.h"

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// The class library's size, as a measurement comes back.
struct CSize : SIZE {
    CSize() = default;
    CSize(int nWidth, int nHeight) : SIZE{nWidth, nHeight} {}
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

BOOL SetRect(RECT* pRect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* pRect);
BOOL InflateRect(RECT* pRect, int dx, int dy);
BOOL OffsetRect(RECT* pRect, int dx, int dy);
BOOL PtInRect(const RECT* pRect, POINT point);
BOOL IsRectEmpty(const RECT* pRect);
// The part two rectangles share; empty, and FALSE, when they share none (edges that only touch).
BOOL IntersectRect(RECT* pDst, const RECT* pSrc1, const RECT* pSrc2);
