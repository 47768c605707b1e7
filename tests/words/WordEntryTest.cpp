// Tests of CWordEntry: a fresh entry is empty and its getters hand out copies.
#include "words/WordEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WordEntryTest, GetText_ReturnsCopiesThatDoNotReachBackIntoTheEntry)
{
    CWordEntry entry;
    entry.SetText1("dog");
    entry.SetText2("\x8C\xA2");

    CString strText1 = entry.GetText1();
    CString strText2 = entry.GetText2();
    EXPECT_EQ(strText1, CString("dog"));
    EXPECT_EQ(strText2, CString("\x8C\xA2"));
    strText1 += "s";
    strText2.Empty();
    EXPECT_EQ(entry.GetText1(), CString("dog"));
    EXPECT_EQ(entry.GetText2(), CString("\x8C\xA2"));
}

// A loaded entry sees its row's cells, each ended by a zero byte as the load leaves them, and gives
// out texts that share the row; setting one text copies the row and leaves it as it was.
TEST(WordEntryTest, SeeCells_SeesTheRowAndASetterCopiesItWithoutWritingIntoIt)
{
    const std::string strRow("b\0a\0c\0\0e", 9);
    struct Case {
        std::string text;
        std::size_t nRowStart;
        int nCells;
        std::vector<std::string> texts;  // texts 1, 2, 4, 5, 6
        const char* why;
    } cases[] = {
        {strRow, 0, 5, {"a", "b", "c", "", "e"}, "five cells, one empty"},
        {strRow, 0, 2, {"a", "b", "", "", ""}, "past the row's last field, as a short line gives them"},
        {strRow, 0, 0, {"", "", "", "", ""}, "an empty line"},
        {std::string("x\0", 2) + strRow, 2, 5, {"a", "b", "c", "", "e"}, "a row further into the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CSharedText text(c.text);
        CWordEntry entry;
        entry.SeeCells(text, c.nRowStart, c.nCells);
        EXPECT_EQ((std::vector<std::string>{entry.GetText1().GetStdString(), entry.GetText2().GetStdString(),
                      entry.GetText4().GetStdString(), entry.GetText5().GetStdString(),
                      entry.GetText6().GetStdString()}),
            c.texts);
        const CString strText2 = entry.GetText2();
        if (!strText2.IsEmpty()) {
            EXPECT_EQ(strText2.GetString(), text.Get().data() + c.nRowStart) << "a seen row's text shares it";
        }

        entry.SetText5("d,d");
        EXPECT_EQ(entry.GetText5(), CString("d,d"));
        EXPECT_EQ(entry.GetText1(), CString(c.texts[0]));
        EXPECT_EQ(entry.GetText6(), CString(c.texts[4]));
        EXPECT_EQ(text.Get(), c.text);
    }
}

TEST(WordEntryTest, Reset_EmptiesEveryText)
{
    CWordEntry entry;
    entry.SetText1("a");
    entry.SetText2("b");
    entry.SetText4("c");
    entry.SetText5("d");
    entry.SetText6("e");
    entry.m_nExtra = 7;
    entry.Reset();
    for (const CString& strText : {entry.GetText1(), entry.GetText2(), entry.GetText4(), entry.GetText5(),
             entry.GetText6()})
        EXPECT_TRUE(strText.IsEmpty());
    EXPECT_EQ(entry.m_nExtra, 0);
}

} // namespace
