// Tests of the code-page choice: one decision per file on the table of word files, each read right.
#include "core/CodePageChoice.h"

#include "core/TextCodec.h"
#include "tests/support/CodePageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePageChoiceTest, Table_EachFileIsReadInItsOwnCodePageAndEveryRowComesOutRight)
{
    for (const codepages::CCase& c : codepages::Table(TWINFLIP_SAMPLES_DIR)) {
        SCOPED_TRACE(c.strName);
        const CodePage chosen = ChooseCodePage(c.bytes);
        const CodePageScores scores = ScoreCodePages(c.bytes);
        EXPECT_EQ(CodePageName(chosen), std::string(CodePageName(c.expected)))
            << "scores: UTF-8 " << scores.nUtf8 << ", Shift-JIS " << scores.nShiftJis << ", Windows-1252 "
            << scores.nWindows1252;
        EXPECT_EQ(DecodeCodePage(c.bytes, chosen), c.strText);
    }
}

TEST(CodePageChoiceTest, Decisions_OnFilesThatLookLikeAnother)
{
    struct Case {
        const char* reason;
        std::string bytes;
        CodePage expected;
    };
    const Case cases[] = {
        {"valid UTF-8 is UTF-8 before any score", "neko,\xC8\xBA\n", CodePage::Utf8},
        {"half-width katakana that are partly UTF-8 are Shift-JIS", "cat,\xC8\xBA\r\ncat,\x94\x4C\r\n", CodePage::ShiftJis},
        {"a byte that no code page reads beside a kanji: Shift-JIS", "\xFF,\x94\x4C\n", CodePage::ShiftJis},
        {"one accented letter in a Latin word", "caf\xE9,coffee\n", CodePage::Windows1252},
        {"an apostrophe between letters", "the tree,l\x92" "arbre\n", CodePage::Windows1252},
        {"Western capitals are no half-width katakana", "\xC9" "COLE,school\n", CodePage::Windows1252},
        {"a kanji glued to Latin letters is a Western letter", "for\xEAt,forest\n", CodePage::Windows1252},
        {"a lone stray byte in a UTF-8 kana list", "\xE3\x81\x95\xE3\x81\x8B\xE3\x81\xAA,fish\n\xE9\n", CodePage::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(CodePageName(ChooseCodePage(c.bytes)), std::string(CodePageName(c.expected)));
    }
}

TEST(CodePageChoiceTest, DecodeWindows1252_MapsTheHighRowAndMarksItsHoles)
{
    std::size_t nInvalid = 0;
    EXPECT_EQ(DecodeWindows1252("\x80\x92\x9C\xE9\xFF\x81\x9D", &nInvalid),
        "\xE2\x82\xAC\xE2\x80\x99\xC5\x93\xC3\xA9\xC3\xBF\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(nInvalid, 2U);
}

} // namespace
