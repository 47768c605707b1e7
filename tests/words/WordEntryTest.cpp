// Tests of CWordEntry: a fresh entry is empty and its getters hand out copies.
#include "words/WordEntry.h"

#include <gtest/gtest.h>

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
