// Tests of CGameObject: the rectangle around its centre and the whole-pixel moves.
#include "words/GameObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(GameObjectTest, GetRect_IsCentredOnThePositionWithHalvesTruncated)
{
    struct Case {
        const char* reason;
        POINT pos;
        int nWidth;
        int nHeight;
        RECT expected;
    };
    const Case cases[] = {
        {"a new object", {0, 0}, 10, 10, {-5, -5, 5, 5}},
        {"an odd width loses a pixel on the right", {100, 50}, 11, 10, {95, 45, 105, 55}},
        {"an odd height loses a pixel at the bottom", {100, 50}, 10, 7, {95, 47, 105, 53}},
        {"negative positions truncate toward zero too", {-7, -3}, 3, 5, {-8, -5, -6, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CGameObject object;
        object.SetPos(c.pos);
        object.SetWidth(c.nWidth);
        object.SetHeight(c.nHeight);
        EXPECT_EQ(object.GetRect(), c.expected);
    }
}

TEST(GameObjectTest, Moves_StepByTheInitialSpeedOfOnePixel)
{
    struct Case {
        const char* reason;
        std::function<void(CGameObject&)> move;
        POINT expected;
    };
    const Case cases[] = {
        {"MoveLeft", [](CGameObject& o) { o.MoveLeft(); }, {9, 20}},
        {"MoveRight", [](CGameObject& o) { o.MoveRight(); }, {11, 20}},
        {"MoveUp goes towards the top of the screen", [](CGameObject& o) { o.MoveUp(); }, {10, 19}},
        {"MoveDown", [](CGameObject& o) { o.MoveDown(); }, {10, 21}},
        {"Step moves both ways", [](CGameObject& o) { o.Step(); }, {11, 21}},
        {"MoveBy", [](CGameObject& o) { o.MoveBy(-3, 4); }, {7, 24}},
        {"Init returns to the start", [](CGameObject& o) { o.Init(); }, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CGameObject object;
        object.SetPos(10, 20);
        c.move(object);
        EXPECT_EQ(object.GetPos(), c.expected);
    }
}

} // namespace
