// Dialog units to pixels: the platform's rounding, the base units taken from a font, and control
// rectangles whose position and size are converted separately.
#include "core/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogUnitsTest, MulDiv_RoundsHalfAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
        const char* pszWhy;
    };
    const Case cases[] = {
        {299, 6, 4, 449, "448.5 rounds up"},
        {325, 12, 8, 488, "487.5 rounds up"},
        {5, 7, 4, 9, "8.75 rounds up"},
        {9, 7, 4, 16, "15.75 rounds up"},
        {3, 5, 4, 4, "3.75 rounds up, 3.25 would not"},
        {13, 1, 4, 3, "3.25 rounds down"},
        {-299, 6, 4, -449, "negative halves round away from zero"},
        {299, -6, 4, -449, "a negative factor as well"},
        {299, 6, -4, -449, "a negative divisor as well"},
        {7, 13, 0, -1, "division by zero gives -1"},
        {1 << 20, 1 << 20, 1 << 10, 1 << 30, "the product may exceed 32 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
    }
}

TEST(DialogUnitsTest, BaseUnitsFromFont_AveragesTheFiftyTwoLettersRounded)
{
    struct Case {
        int nLettersWidth, nHeight, cx, cy;
        const char* pszWhy;
    };
    const Case cases[] = {
        {338, 13, 7, 13, "an average of exactly 6.5 rounds up"},
        {337, 12, 6, 12, "just below 6.5 rounds down"},
        {312, 12, 6, 12, "an average of exactly 6"},
        {0, 0, 0, 0, "a font that measures nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const DialogBaseUnits units = BaseUnitsFromFont(c.nLettersWidth, c.nHeight);
        EXPECT_EQ(units.cx, c.cx);
        EXPECT_EQ(units.cy, c.cy);
    }
}

TEST(DialogUnitsTest, DialogItemRect_ConvertsPositionAndSizeSeparately)
{
    struct Case {
        int x, y, cx, cy;
        DialogBaseUnits units;
        RECT expected;
        const char* pszWhy;
    };
    const Case cases[] = {
        {251, 291, 41, 27, {7, 13}, {439, 473, 511, 517}, "the Stop placeholder"},
        {7, 7, 283, 278, {7, 13}, {12, 11, 507, 463}, "the board: x + cx converted at once would end at 508"},
        {98, 179, 93, 27, {6, 12}, {147, 269, 287, 310}, "Start in 6 x 12 units: y + cy at once would end at 309"},
        {0, 0, 0, 0, {7, 13}, {0, 0, 0, 0}, "an empty control stays empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(DialogItemRect(c.x, c.y, c.cx, c.cy, c.units), c.expected);
    }
}

} // namespace
