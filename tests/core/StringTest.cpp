// CString: byte-wise slicing and searching, Format in place, the string table, and copies that share
// one buffer until one of them changes.
#include "core/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// A change to a copy is the copy's alone, whichever way it is made, and the copies shared one buffer
// until then.
TEST(String, ChangingACopy_LeavesTheOthersAsTheyWere)
{
    struct Case {
        std::function<void(CString&)> fnChange;
        const char* expected;
        const char* why;
    } cases[] = {
        {[](CString& s) { s += "s"; }, "dogs", "an append"},
        {[](CString& s) { s += '!'; }, "dog!", "a character appended"},
        {[](CString& s) { s.Empty(); }, "", "emptied"},
        {[](CString& s) { s.Format("%s%s", static_cast<LPCTSTR>(s), static_cast<LPCTSTR>(s)); }, "dogdog",
            "formatted from itself"},
        {[](CString& s) { s = CString("cat"); }, "cat", "assigned"},
        {[](CString& s) { s = s.Mid(1); }, "og", "its own tail, which shares the buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CString original("dog");
        CString copy = original;
        CString another(copy);
        EXPECT_EQ(copy.GetString(), original.GetString()) << "a copy shares the buffer";
        c.fnChange(copy);
        EXPECT_EQ(copy, CString(c.expected));
        EXPECT_EQ(original, CString("dog"));
        EXPECT_EQ(another, CString("dog"));
        EXPECT_EQ(copy.GetString()[copy.GetLength()], '\0') << "still a C string";
    }
}

// A part of a shared text is shared only where a zero byte ends it, so that it stays a C string.
TEST(String, PartOfASharedText_IsSharedOnlyWhereAZeroByteEndsIt)
{
    const CSharedText text(std::string("dog\0cat,bird", 12));
    const char* pText = text.Get().data();
    struct Case {
        std::string_view part;
        bool bShared;
        const char* why;
    } cases[] = {
        {std::string_view(pText, 3), true, "ended by a zero byte"},
        {std::string_view(pText + 8, 4), true, "ended by the text's end"},
        {std::string_view(pText + 4, 3), false, "ended by a comma"},
        {std::string_view("dog"), false, "not in the text at all"},
        {std::string_view(pText, 0), false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CString part(text, c.part);
        EXPECT_EQ(part.GetView(), c.part);
        EXPECT_EQ(part.GetString() == c.part.data(), c.bShared);
        EXPECT_EQ(part.GetString()[part.GetLength()], '\0');
    }
    CString cat(text, std::string_view(pText + 4, 8));
    cat += "s";
    EXPECT_EQ(cat, CString("cat,birds"));
    EXPECT_EQ(text.Get(), std::string("dog\0cat,bird", 12)) << "a change never reaches the shared text";
}

// A seeing reference adds no holder, a holding one does; a holder shared from either keeps the text
// after every other holder has gone.
TEST(String, SharedTextRef_SeesWithoutACountAndSharesAHolderThatOutlivesTheRest)
{
    auto pText = std::make_unique<CSharedText>(std::string("dog\0cat", 7));
    const CSharedTextRef seeing = CSharedTextRef::Seeing(*pText);
    EXPECT_NE(pText->GetIfAlone(), nullptr) << "a seeing reference is no holder";
    EXPECT_EQ(seeing.Get().data(), pText->Get().data());

    CSharedTextRef holding = CSharedTextRef::Holding(*pText);
    const CSharedTextRef copy = holding;
    EXPECT_EQ(pText->GetIfAlone(), nullptr) << "a holding reference is one";
    const CString strCat(seeing.Share(), seeing.Get().substr(4));
    pText.reset();
    holding = CSharedTextRef();
    EXPECT_EQ(copy.Get(), std::string_view("dog\0cat", 7)) << "the holding copy keeps the text";
    EXPECT_EQ(strCat, CString("cat"));
    EXPECT_EQ(strCat.GetString(), copy.Get().data() + 4) << "shared, not copied";
}

// Cards are copied on one thread and read on another: copies made, read, changed and dropped on two
// threads at once keep every string intact (and the thread sanitizer quiet).
TEST(String, CopiesOnTwoThreads_EachStayIntact)
{
    const CString shared(std::string(1000, 'w'));
    auto work = [&shared](char mark) {
        for (int i = 0; i < 2000; ++i) {
            CString copy = shared;
            CString mine = copy;
            mine += mark;
            EXPECT_EQ(copy.GetLength(), 1000);
            EXPECT_EQ(mine.GetAt(1000), mark);
            copy = mine;
        }
    };
    std::thread other(work, 'a');
    work('b');
    other.join();
    EXPECT_EQ(shared, CString(std::string(1000, 'w')));
}

}  // namespace
