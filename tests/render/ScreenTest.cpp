// The screen's state: empty until the window lays it out, and hover flags that follow PtInRect.
#include "render/Screen.h"

#include <gtest/gtest.h>

namespace {

class CTestScreen : public CScreen {
public:
    void Draw(CDC*, CString) override {}
};

TEST(Screen, New_HasEmptyRectanglesSoNoPointIsInAnyButton)
{
    CTestScreen screen;
    for (const RECT* pRect : {&screen.m_rcBoard, &screen.m_rcTitle, &screen.m_rcStart, &screen.m_rcStop,
             &screen.m_rcExit, &screen.m_rcRead})
        EXPECT_TRUE(IsRectEmpty(pRect));
    EXPECT_TRUE(screen.m_strTitle.IsEmpty());
    EXPECT_FALSE(screen.m_bInGame);

    screen.UpdateHover(POINT{0, 0});
    EXPECT_FALSE(screen.PtInStart(POINT{0, 0}));
    EXPECT_FALSE(screen.m_bHoverStart || screen.m_bHoverStop || screen.m_bHoverExit || screen.m_bHoverRead);
}

TEST(Screen, UpdateHover_LeftAndTopEdgesAreInsideRightAndBottomOutside)
{
    CTestScreen screen;
    screen.m_rcStart = RECT{100, 100, 200, 140};
    screen.m_rcStop = RECT{300, 400, 350, 440};
    screen.m_rcExit = RECT{100, 200, 200, 240};
    screen.m_rcRead = RECT{100, 150, 200, 190};
    struct Case {
        POINT point;
        BOOL bStart, bStop, bExit, bRead;
        const char* why;
    } cases[] = {
        {{100, 100}, TRUE, FALSE, FALSE, FALSE, "top-left corner of Start"},
        {{199, 139}, TRUE, FALSE, FALSE, FALSE, "last pixel of Start"},
        {{200, 120}, FALSE, FALSE, FALSE, FALSE, "right edge of Start"},
        {{150, 140}, FALSE, FALSE, FALSE, FALSE, "bottom edge of Start, above Read"},
        {{150, 150}, FALSE, FALSE, FALSE, TRUE, "top edge of Read"},
        {{349, 439}, FALSE, TRUE, FALSE, FALSE, "Stop counts on the title screen too"},
        {{100, 239}, FALSE, FALSE, TRUE, FALSE, "bottom-left of Exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        screen.UpdateHover(c.point);
        EXPECT_EQ(screen.m_bHoverStart, c.bStart);
        EXPECT_EQ(screen.m_bHoverStop, c.bStop);
        EXPECT_EQ(screen.m_bHoverExit, c.bExit);
        EXPECT_EQ(screen.m_bHoverRead, c.bRead);
        EXPECT_EQ(screen.PtInStart(c.point) != 0, c.bStart != 0);
        EXPECT_EQ(screen.PtInStop(c.point) != 0, c.bStop != 0);
        EXPECT_EQ(screen.PtInExit(c.point) != 0, c.bExit != 0);
        EXPECT_EQ(screen.PtInRead(c.point) != 0, c.bRead != 0);
    }
}

}  // namespace
