// The fitting of a card's text, on a made-up font: a byte of ASCII is half as wide as a character of
// any other script, and widths and line heights grow with the size, so every case can be worked out.
#include "render/CardTextFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kCardFont = 200;
constexpr int kSquare = 200;
// At half the card font a line is 10 pixels high: this face holds three.
constexpr int kFaceHeight = 60;

// At the card font an ASCII character is 10 pixels wide and any other 20; a line is a tenth of the
// size high. Remembers the longest text it measured.
struct CFakeFont {
    CSize Measure(std::string_view line, int nFontSize)
    {
        nLongestMeasured = std::max(nLongestMeasured, line.size());
        int nUnits = 0;
        for (char ch : line) {
            const auto byte = static_cast<unsigned char>(ch);
            nUnits += byte < 0x80 ? 1 : (byte & 0xC0) == 0xC0 ? 2 : 0;
        }
        return CSize(nUnits * nFontSize / 20, nFontSize / 10);
    }
    std::size_t nLongestMeasured = 0;
};

std::string Repeat(std::string_view piece, int nTimes)
{
    std::string text;
    for (int i = 0; i < nTimes; ++i)
        text += piece;
    return text;
}

std::vector<std::string> LinesOf(std::string_view text, const CardTextFit& fit)
{
    std::vector<std::string> lines;
    for (const CardTextLine& line : fit.lines)
        lines.emplace_back(text.substr(line.nStart, line.nLength));
    return lines;
}

TEST(CardTextFit, FitCardText_ShrinksThenWrapsAndCutsOnlyWhatIsStillTooWide)
{
    const std::string strLetters150 = Repeat("abcdefghij", 15);
    const std::string strWord = "Donaudampfschifffahrtsgesellschaftskapitaen";  // 43 letters
    struct Case {
        std::string text;
        int nHeight;
        int nSize;
        std::vector<std::string> lines;
        int nLineHeight;  // 0: drawn as it always was
        const char* why;
    } cases[] = {
        {"apple", kFaceHeight, 200, {"apple"}, 0, "fits: drawn as it always was"},
        {Repeat("a", 20), kFaceHeight, 200, {Repeat("a", 20)}, 0, "exactly the square's width still fits"},
        {"", kFaceHeight, 200, {""}, 0, "nothing to fit"},
        {Repeat("a", 21), kFaceHeight, 190, {Repeat("a", 21)}, 19, "a little too wide: one point smaller"},
        {Repeat("a", 30), kFaceHeight, 130, {Repeat("a", 30)}, 13, "shrunk on one line, as far as it must"},
        {"お誕生日おめでとうございます", kFaceHeight, 140, {"お誕生日おめでとうございます"}, 14,
            "Japanese shrunk the same way"},
        {Repeat("a", 40), kFaceHeight, 100, {Repeat("a", 40)}, 10, "half the font, and no smaller"},
        {"Happy birthday and all the best for the coming year", kFaceHeight, 100,
            {"Happy birthday and all the best for the", "coming year"}, 10,
            "wider than a line at half the font: broken at a space, which is not shown"},
        {"Happy birthday and    all the best for the   coming year and a very good one", kFaceHeight, 100,
            {"Happy birthday and    all the best for", "the   coming year and a very good one"}, 10,
            "runs of spaces kept inside a line, dropped where it breaks"},
        {"お誕生日おめでとうございます。素敵な一年になりますように", kFaceHeight, 100,
            {"お誕生日おめでとうございます。素敵な一年", "になりますように"}, 10,
            "no spaces: broken between characters, never inside one"},
        {strLetters150, kFaceHeight, 100, {strLetters150.substr(0, 40), strLetters150.substr(40, 40),
            strLetters150.substr(80)}, 10, "too long for three lines: the last holds the rest, to be cut"},
        {"die " + strWord + " ist gross", kFaceHeight, 100, {"die", strWord, "ist gross"}, 10,
            "a word wider than a line has a line of its own"},
        {strLetters150, 25, 100, {strLetters150.substr(0, 40), strLetters150.substr(40)}, 10,
            "a face that holds two lines of half the font"},
        {strLetters150, 5, 100, {strLetters150}, 10, "a face too low for one line: one line all the same"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CFakeFont font;
        const CardTextFit fit = FitCardText(c.text, kCardFont, kSquare, c.nHeight,
            [&](std::string_view line, int nFontSize) { return font.Measure(line, nFontSize); });
        EXPECT_EQ(fit.nFontSize, c.nSize);
        EXPECT_EQ(LinesOf(c.text, fit), c.lines);
        EXPECT_EQ(fit.nLineHeight, c.nLineHeight);
        EXPECT_EQ(fit.bAsAlways, c.nLineHeight == 0) << "drawn as any label only when it fits";
    }
}

// A cell of a 64 MiB word file: only as much of it is measured as a line of the square could hold,
// a pixel a character, four bytes each.
TEST(CardTextFit, FitCardText_AHugeText_IsMeasuredOnlyWhereALineCouldFit)
{
    const struct {
        std::string text;
        std::size_t nFirstLine;
        const char* why;
    } cases[] = {
        {std::string(64u << 20, 'w'), 40, "one word of 64 MiB"},
        {Repeat("日本語", 1 << 20), 20 * 3, "three million kanji, three bytes each"},
        {"a " + std::string(16u << 20, 'w'), 1, "a short word, then one of 16 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CFakeFont font;
        const CardTextFit fit = FitCardText(c.text, kCardFont, kSquare, kFaceHeight,
            [&](std::string_view line, int nFontSize) { return font.Measure(line, nFontSize); });
        EXPECT_LE(font.nLongestMeasured, 4u * kSquare);
        ASSERT_FALSE(fit.lines.empty());
        EXPECT_EQ(fit.nFontSize, 100);
        EXPECT_EQ(fit.lines.front().nLength, c.nFirstLine);
        EXPECT_EQ(fit.lines.back().nStart + fit.lines.back().nLength, c.text.size()) << "the last line runs to the end";
    }
}

} // namespace
