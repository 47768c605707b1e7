// The rectangle functions: left and top edges inside, right and bottom outside.
#include "core/Rect.h"

#include <gtest/gtest.h>

TEST(Rect, PtInRect_RightAndBottomEdgesAreOutside)
{
    RECT rc;
    SetRect(&rc, 10, 20, 30, 40);
    struct Case {
        POINT point;
        BOOL inside;
        const char* why;
    } cases[] = {
        {{10, 20}, TRUE, "top-left corner"},
        {{29, 39}, TRUE, "last pixel inside"},
        {{30, 25}, FALSE, "right edge"},
        {{15, 40}, FALSE, "bottom edge"},
        {{9, 25}, FALSE, "left of the rectangle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PtInRect(&rc, c.point), c.inside);
    }
    RECT empty;
    SetRectEmpty(&empty);
    EXPECT_FALSE(PtInRect(&empty, POINT{0, 0})) << "an empty rectangle contains no point";
}

TEST(Rect, InflateAndOffset_MoveEveryEdge)
{
    RECT rc{10, 10, 210, 100};
    InflateRect(&rc, -5, -5);
    EXPECT_EQ(rc, (RECT{15, 15, 205, 95}));
    OffsetRect(&rc, -3, -3);
    EXPECT_EQ(rc, (RECT{12, 12, 202, 92}));
}

TEST(Rect, Intersect_IsTheSharedPartAndNothingForEdgesThatTouch)
{
    struct Case {
        RECT a, b, shared;
        BOOL bShared;
        const char* pszWhy;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, TRUE, "overlapping corners"},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, TRUE, "one inside the other"},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, FALSE, "the right edge is outside"},
        {{0, 0, 10, 10}, {}, {}, FALSE, "an empty one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        RECT shared{1, 1, 2, 2};
        EXPECT_EQ(IntersectRect(&shared, &c.a, &c.b), c.bShared);
        EXPECT_EQ(shared, c.shared);
    }
}
