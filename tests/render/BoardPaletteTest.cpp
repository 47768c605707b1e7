// The looks' colours against what each is drawn on, by the WCAG contrast ratio: text at least 7:1 in
// the high-contrast look, edges at least 3:1, and the keyboard's ring readable on every ground in
// both looks.
#include "render/BoardPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The window's own background round the board and Stop comes from the desktop's theme: these are
// Adwaita's, HighContrast's and HighContrastInverse's.
constexpr COLORREF kAdwaitaWindow = RGB(246, 245, 244);
constexpr COLORREF kHighContrastWindow = RGB(253, 253, 252);
constexpr COLORREF kInverseWindow = RGB(48, 48, 48);

// Undoes the sRGB curve for one channel of 0 to 255, giving 0 to 1 in proportion to light. For
// 119: 119 / 255 is 0.467, and ((0.467 + 0.055) / 1.055) to the power 2.4 is about 0.184.
double Linear(int nChannel)
{
    const double d = nChannel / 255.0;
    // Near black the curve is a straight line: channel 10 (0.039) takes the division, channel 11
    // (0.043) the power.
    return d <= 0.04045 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF color)
{
    // The weights add up to 1, so white gives 1, black 0, and a grey just its own linear channel.
    // Green counts most and blue least.
    return 0.2126 * Linear(GetRValue(color)) + 0.7152 * Linear(GetGValue(color)) + 0.0722 * Linear(GetBValue(color));
}

double ContrastRatio(COLORREF a, COLORREF b)
{
    // The 0.05 keeps black from dividing by zero and sets the largest ratio: 1.05 / 0.05 = 21.
    const double dA = Luminance(a) + 0.05;
    const double dB = Luminance(b) + 0.05;
    // The lighter goes over the darker whichever comes first, so the result is never below 1.
    return std::max(dA, dB) / std::min(dA, dB);
}

std::string Hex(COLORREF color)
{
    // Room for exactly the '#', six digits and the ending zero.
    char szHex[8];
    // A COLORREF keeps red in its low byte; taking the channels one by one writes them in the
    // usual red, green, blue order.
    std::snprintf(szHex, sizeof szHex, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return szHex;
}

TEST(ContrastRatio, KnownPairs_HaveTheirPublishedRatios)
{
    struct Case {
        COLORREF a, b;
        double dRatio;
        const char* pszWhy;
    } cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0, "the largest there is"},
        {RGB(119, 119, 119), RGB(255, 255, 255), 4.48, "#777 on white, just short of 4.5"},
        {RGB(204, 0, 0), RGB(38, 38, 38), 2.57, "the game's red title on its dark box"},
        {RGB(229, 209, 0), RGB(140, 140, 140), 2.15, "the gold of the buttons' text on a grey back"},
        {RGB(10, 20, 30), RGB(10, 20, 30), 1.0, "a colour against itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        // The expected ratios have two decimals, so half of the last one is the tolerance: #777 on
        // white comes to about 4.478 and passes as 4.48.
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.dRatio, 0.005);
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
}

// The name goes into the failure message only; the two colours could be swapped without changing
// the ratio.
struct Pair {
    const char* pszWhat;
    COLORREF crFore;
    COLORREF crGround;
};

constexpr double kTextMinimum = 7.0;
constexpr double kEdgeMinimum = 3.0;

// A pair that falls short is reported with both colours and the caller's loop goes on, so one run
// lists them all.
void ExpectAtLeast(const Pair& pair, double dMinimum)
{
    const double dRatio = ContrastRatio(pair.crFore, pair.crGround);
    EXPECT_GE(dRatio, dMinimum) << pair.pszWhat << ": " << Hex(pair.crFore) << " on " << Hex(pair.crGround);
}

TEST(BoardPalette, HighContrast_EveryTextReadsAtSevenToOneOnWhatItIsDrawnOn)
{
    const BoardPalette& p = GetBoardPalette(TRUE);
    const Pair texts[] = {
        {"the title", p.title.crText, p.title.crFace},
        {"a button's label", p.button.crText, p.button.crFace},
        {"a hovered button's label", p.buttonHover.crText, p.buttonHover.crFace},
        {"Stop's label", p.stop.crText, p.stop.crFace},
        {"a hovered Stop's label", p.stopHover.crText, p.stopHover.crFace},
        {"a face-up card's word", p.card.crText, p.card.crFace},
        {"the verdict on the board", p.crMessage, p.crBoard},
    };
    for (const Pair& pair : texts)
        ExpectAtLeast(pair, kTextMinimum);
}

TEST(BoardPalette, HighContrast_EveryEdgeStandsOutThreeToOneFromWhatItTouches)
{
    const BoardPalette& p = GetBoardPalette(TRUE);
    // A frame is held against both its sides, the ground outside and the face inside: one that
    // matched either would merge with it and the shape would lose its edge.
    const Pair edges[] = {
        {"the title's frame on the board", p.title.crFrame, p.crBoard},
        {"the title's frame round its face", p.title.crFrame, p.title.crFace},
        {"a button's frame on the board", p.button.crFrame, p.crBoard},
        {"a button's frame round its face", p.button.crFrame, p.button.crFace},
        {"a hovered button on the board", p.buttonHover.crFrame, p.crBoard},
        {"Stop's frame round its face", p.stop.crFrame, p.stop.crFace},
        {"a hovered Stop's frame round its face", p.stopHover.crFrame, p.stopHover.crFace},
        {"Stop's frame on HighContrast's window", p.stop.crFrame, kHighContrastWindow},
        {"Stop's frame on HighContrastInverse's window", p.stop.crFrame, kInverseWindow},
        {"Stop's frame on Adwaita's window, with GNOME's switch on", p.stop.crFrame, kAdwaitaWindow},
        {"a face-up card's frame on the board", p.card.crFrame, p.crBoard},
        {"a face-up card's frame on its shadow", p.card.crFrame, p.crShadow},
        {"a face-up card's frame round its face", p.card.crFrame, p.card.crFace},
        {"a back's frame on the board", p.cardBack.crFrame, p.crBoard},
        {"a back's frame round its face", p.cardBack.crFrame, p.cardBack.crFace},
        {"a back's stripes on its face", p.cardBack.crText, p.cardBack.crFace},
    };
    for (const Pair& pair : edges)
        ExpectAtLeast(pair, kEdgeMinimum);
    // The mark, not the colour, tells a back from a face.
    EXPECT_TRUE(p.bStripedBacks);
}

// The ring has two colours, each edging the other; where the ground hides one, the other shows. So
// the two must differ by 9:1, and on each ground one of them by 3:1.
TEST(BoardPalette, Ring_InBothLooks_ReadsOnEveryGroundItTouches)
{
    for (BOOL bHighContrast : {FALSE, TRUE}) {
        const BoardPalette& p = GetBoardPalette(bHighContrast);
        SCOPED_TRACE(bHighContrast ? "high contrast" : "the game's own look");
        // Nine is three times three. For a ground between the two colours the two ratios multiply
        // to the ring's own, so they cannot both be under 3: with luminances plus 0.05 of 0.9 and
        // 0.1, a ground at 0.3 gives 3 to each. A ground lighter or darker than both is further
        // still from one of them.
        EXPECT_GE(ContrastRatio(p.crRing, p.crRingEdge), 9.0);
        // The pairs serve here for a name and a ground; their first colour is a filler that the
        // loop does not read.
        const Pair grounds[] = {
            {"the board", 0, p.crBoard},
            {"a button's face", 0, p.button.crFace},
            {"a button's frame", 0, p.button.crFrame},
            {"a hovered button's face", 0, p.buttonHover.crFace},
            {"Stop's face", 0, p.stop.crFace},
            {"a hovered Stop's face", 0, p.stopHover.crFace},
            {"a face-up card's face", 0, p.card.crFace},
            {"a face-up card's shadow", 0, p.crShadow},
            {"a back", 0, p.cardBack.crFace},
            {"a back's stripes", 0, p.cardBack.crText},
            {"Adwaita's window round Stop", 0, kAdwaitaWindow},
            {"HighContrast's window round Stop", 0, kHighContrastWindow},
            {"HighContrastInverse's window round Stop", 0, kInverseWindow},
        };
        for (const Pair& ground : grounds) {
            // One of the ring's colours is enough, so the better ratio counts.
            const double dBest = std::max(ContrastRatio(p.crRing, ground.crGround), ContrastRatio(p.crRingEdge, ground.crGround));
            EXPECT_GE(dBest, kEdgeMinimum) << "on " << ground.pszWhat << " (" << Hex(ground.crGround) << ")";
        }
    }
}

} // namespace
