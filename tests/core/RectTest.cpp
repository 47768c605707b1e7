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
