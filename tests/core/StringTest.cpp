// CString: byte-wise slicing and searching, Format in place, and the string table.
#include "core/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(String, MidAndFind_WorkByteWiseAndClipToTheString)
{
    // "ab" then the two bytes of one code-page-932 character.
    const CString text("ab\x82\xa0");
    struct Case {
        int nFirst;
        int nCount;
        const char* expected;
        const char* why;
    } cases[] = {
        {2, 1, "\x82", "one byte of a two-byte character"},
        {1, 10, "b\x82\xa0", "count past the end is clipped"},
        {-3, 2, "ab", "negative start counts from 0"},
        {4, 1, "", "start at the end"},
        {9, 1, "", "start past the end"},
        {1, 0, "", "zero count"},
        {1, -1, "", "negative count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(text.Mid(c.nFirst, c.nCount), CString(c.expected));
    }
    EXPECT_EQ(text.Find(",", 0), -1) << "absent";
    EXPECT_EQ(CString("a,b,c").Find(",", 2), 3) << "from the start index on";
    EXPECT_EQ(text.Find("\xa0", 0), 3);
    EXPECT_EQ(text.Find("a", 5), -1) << "start past the end";
    EXPECT_EQ(text.Find("a", -1), -1);
}

TEST(String, Format_ReplacesTheStringAndMayReadItself)
{
    CString s("old text");
    s.Format("%d", 42);
    EXPECT_EQ(s, CString("42")) << "Format changes the string itself";
    s.Format("[%s]", static_cast<LPCTSTR>(s));
    EXPECT_EQ(s, CString("[42]")) << "its own old value as an argument";
    const std::string longText(5000, 'x');
    s.Format("%s", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5000);
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(String, LoadString_UnknownIdGivesEmptyText)
{
    AfxRegisterString(60001, CString("Perfect!!"));
    CString s("stale");
    EXPECT_TRUE(s.LoadString(60001));
    EXPECT_EQ(s, CString("Perfect!!"));
    EXPECT_FALSE(s.LoadString(60002));
    EXPECT_TRUE(s.IsEmpty()) << "a missing string leaves no stale text behind";
}

}  // namespace
