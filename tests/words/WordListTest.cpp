// Tests of CWordList: argument order of AddEntry, lookups by index, and what each way of emptying keeps.
#include "words/WordList.h"

#include <gtest/gtest.h>

namespace {

TEST(WordListTest, AddEntry_StoresItsArgumentsAsTextsOneTwoFourFiveSix)
{
    CWordList list;
    list.AddEntry("a", "b", "c", "d", "e");
    CWordEntry* pEntry = list.GetAt(0);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetText1(), CString("a"));
    EXPECT_EQ(pEntry->GetText2(), CString("b"));
    EXPECT_EQ(pEntry->GetText4(), CString("c"));
    EXPECT_EQ(pEntry->GetText5(), CString("d"));
    EXPECT_EQ(pEntry->GetText6(), CString("e"));
}

TEST(WordListTest, GetAt_GivesEntriesInOrderAndNullOutsideThem)
{
    CWordList list;
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.AddEntry("first", "", "", "", "");
    list.AddEntry("second", "", "", "", "");
    struct Case {
        int nIndex;
        const char* text1;  // null: no entry
    };
    const Case cases[] = {{-1, nullptr}, {0, "first"}, {1, "second"}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nIndex);
        CWordEntry* pEntry = list.GetAt(c.nIndex);
        if (!c.text1) {
            EXPECT_EQ(pEntry, nullptr);
        } else {
            ASSERT_NE(pEntry, nullptr);
            EXPECT_EQ(pEntry->GetText1(), CString(c.text1));
        }
    }
}

TEST(WordListTest, RemoveAllEntries_KeepsThePathWhileClearEmptiesIt)
{
    CWordList list;
    EXPECT_TRUE(list.m_strPath.IsEmpty());
    list.m_strPath = "/words/animals.csv";
    list.AddEntry("a", "b", "", "", "");

    list.RemoveAllEntries();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.m_strPath, CString("/words/animals.csv"));

    list.AddEntry("a", "b", "", "", "");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.m_strPath.IsEmpty());
}

} // namespace
