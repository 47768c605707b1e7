// The double-click rule of the dialog layer: which left presses are double-clicks, given their times
// and places, whatever GTK made of them.
#include "core/PressClassifier.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

static void PrintTo(PressKind kind, std::ostream* pOut)
{
    *pOut << (kind == PressKind::DoubleClick ? "double-click" : "down");
}

namespace {

constexpr PressKind Down = PressKind::ButtonDown;
constexpr PressKind Dbl = PressKind::DoubleClick;

struct Press {
    DWORD nTime;
    POINT point;
};

struct Case {
    const char* pszWhy;
    DoubleClickLimits limits;
    std::vector<Press> presses;
    std::vector<PressKind> expected;
};

TEST(PressClassifierTest, Press_SoonAndNearThePreviousOne_IsADoubleClickUnlessThatWasOne)
{
    const DoubleClickLimits platform;  // 500 ms, 4 px
    const DoubleClickLimits gtk{400, 5};
    const Case cases[] = {
        {"two quick double-clicks on one spot: GDK makes the third press a triple click", platform,
            {{1000, {50, 50}}, {1060, {50, 50}}, {1120, {50, 50}}, {1180, {50, 50}}}, {Down, Dbl, Down, Dbl}},
        {"slow presses", platform, {{1000, {50, 50}}, {1600, {50, 50}}, {2200, {50, 50}}}, {Down, Down, Down}},
        {"the time is GTK's when it has one", gtk, {{1000, {50, 50}}, {1450, {50, 50}}}, {Down, Down}},
        {"at the distance on both axes, either way", platform,
            {{1000, {50, 50}}, {1100, {54, 46}}, {1200, {50, 50}}, {1300, {46, 54}}}, {Down, Dbl, Down, Dbl}},
        {"one pixel too far across", platform, {{1000, {50, 50}}, {1100, {55, 50}}}, {Down, Down}},
        {"one pixel too far down", platform, {{1000, {50, 50}}, {1100, {50, 55}}}, {Down, Down}},
        {"the distance is GTK's when it has one", gtk, {{1000, {50, 50}}, {1100, {55, 45}}}, {Down, Dbl}},
        {"a press after a double-click starts afresh, even far away", platform,
            {{1000, {50, 50}}, {1100, {50, 50}}, {1200, {200, 50}}, {1300, {200, 50}}}, {Down, Dbl, Down, Dbl}},
        {"each press measures from the one just before, not from the first", platform,
            {{1000, {50, 50}}, {1400, {200, 50}}, {1800, {200, 50}}}, {Down, Down, Dbl}},
        {"the X server's clock wraps between the two presses", platform,
            {{0xFFFFFF00U, {50, 50}}, {0x00000050U, {50, 50}}}, {Down, Dbl}},
        {"a clock gone backwards is no double-click", platform, {{5000, {50, 50}}, {4900, {50, 50}}}, {Down, Down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        CPressClassifier classifier;
        std::vector<PressKind> kinds;
        for (const Press& press : c.presses)
            kinds.push_back(classifier.Press(press.nTime, press.point, c.limits));
        EXPECT_EQ(kinds, c.expected);
    }
}

} // namespace
