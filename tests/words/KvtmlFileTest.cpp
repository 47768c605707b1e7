// Tests of loading KVTML 2 files: entries as rows, translations as columns, and the files refused.
#include "words/KvtmlFile.h"

#include "words/WordList.h"
#include "tests/support/PeakResident.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Columns 0 to 2 of each entry.
Rows ReadRows(CWordList& list)
{
    Rows rows;
    // GetAt gives null past the last entry, which ends the loop, so an empty list comes out as no
    // rows.
    for (int i = 0; list.GetAt(i); ++i) {
        const CWordEntry* pEntry = list.GetAt(i);
        // Text 2 is the first column and text 1 the second, so an entry added as AddEntry("old-1",
        // "old-2", "", "", "") reads back as {"old-2", "old-1", ""}.
        rows.push_back({pEntry->GetText2().GetStdString(), pEntry->GetText1().GetStdString(), pEntry->GetText4().GetStdString()});
    }
    return rows;
}

std::string Kvtml(const std::string& strEntries, const std::string& strDoctype = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + strDoctype + "<kvtml version=\"2.0\">\n"
        + "  <information><title>Animals</title></information>\n"
        + "  <identifiers><identifier id=\"0\"><name>English</name></identifier>"
        + "<identifier id=\"1\"><name>Japanese</name></identifier></identifiers>\n"
        + "  <entries>\n" + strEntries + "  </entries>\n"
        + "  <lessons><container><name>Lesson 1</name><entry id=\"0\"/></container></lessons>\n</kvtml>\n";
}

// Translations are written in the order given, so a case can put language 2 before language 0. The
// entries share the id 0, so a file of several entries loads right only if rows do not depend on
// distinct ids.
std::string Entry(const std::vector<std::pair<int, std::string>>& translations)
{
    std::string strEntry = "    <entry id=\"0\">\n";
    for (const auto& [nId, strText] : translations) {
        // The grade puts a 3 beside each text; it must not reach the cell.
        strEntry += "      <translation id=\"" + std::to_string(nId) + "\">\n        <text>" + strText
            + "</text>\n        <grade><currentgrade>3</currentgrade></grade>\n      </translation>\n";
    }
    return strEntry + "    </entry>\n";
}

// The list starts with one old entry, so that a refused load can be told from one that emptied the
// list or filled it in part.
class KvtmlFileTest : public testing::Test {
protected:
    void SetUp() override { m_list.AddEntry("old-1", "old-2", "", "", ""); }

    // The message of the refusal, the list checked unchanged; empty when the file loaded.
    std::string Refusal(const std::string& strPath, const CWordFileLimits& limits = CWordFileLimits{})
    {
        CStdioFile file;
        try {
            m_list.LoadFromFile(file, CString(strPath), 0, limits);
        } catch (const CFileException& e) {
            // This has to be an EXPECT, as an ASSERT cannot return from a function that gives a
            // string. It holds only while SetUp's entry is still in the list, so within one test
            // the refusals must come before a load that succeeds.
            EXPECT_EQ(ReadRows(m_list), (Rows{{"old-2", "old-1", ""}}));
            return e.GetErrorMessage().GetStdString();
        }
        return "";
    }

    CTempDir m_dir;
    CWordList m_list;
};

TEST_F(KvtmlFileTest, Entries_AreRowsAndTranslationsTheirColumns)
{
    struct Case {
        const char* reason;
        std::string name;
        std::string text;
        Rows expected;
    };
    // The translation's id picks the column, not its position: an entry with 2 "oiseau" before 0
    // "bird" becomes {"bird", "", "oiseau"}, with the absent language 1 left as an empty cell.
    const Case cases[] = {
        {"two languages", "animals.kvtml", Kvtml(Entry({{0, "dog"}, {1, "犬"}}) + Entry({{0, "cat"}, {1, "猫"}})),
            {{"dog", "犬", ""}, {"cat", "猫", ""}}},
        {"three languages: the third is the next column", "three.kvtml",
            Kvtml(Entry({{0, "dog"}, {1, "犬"}, {2, "chien"}})), {{"dog", "犬", "chien"}}},
        {"a missing translation is an empty cell, in whatever order they come", "gaps.kvtml",
            Kvtml(Entry({{1, "猫"}}) + Entry({{2, "oiseau"}, {0, "bird"}})), {{"", "猫", ""}, {"bird", "", "oiseau"}}},
        {"references, CDATA, line breaks and separators are text", "text.kvtml",
            Kvtml(Entry({{0, "salt &amp; pepper, &#x41;"}, {1, "<![CDATA[a<b]]>\nnext"}})),
            {{"salt & pepper, A", "a<b\nnext", ""}}},
        {"found by its content whatever its name", "animals.xml", Kvtml(Entry({{0, "dog"}, {1, "犬"}})),
            {{"dog", "犬", ""}}},
        {"no entries: an empty list", "empty.kvtml", Kvtml(""), {}},
    };
    // The list is not reset between cases, so each load must also remove the rows of the one
    // before; the last case has to empty a list that holds a row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(Refusal(m_dir.WriteFile(c.name, c.text)), "");
        EXPECT_EQ(ReadRows(m_list), c.expected);
    }
}

TEST_F(KvtmlFileTest, FilesThatAreNoKvtml2_AreRefusedNamingTheFileAndTheLineOfTheFault)
{
    struct Case {
        const char* reason;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a file cut short", Kvtml(Entry({{0, "dog"}})).substr(0, Kvtml(Entry({{0, "dog"}})).find("dog") + 3),
            " cannot be read: line 8: Extra content at the end of the document"},
        {"a mismatched end tag", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n<entry>\n</entries>\n</kvtml>\n",
            " cannot be read: line 5: Opening and ending tag mismatch: entry line 4 and entries"},
        {"not XML at all", "dog,inu\n", " cannot be read: line 1: Document is empty"},
        {"XML of another kind", "<?xml version=\"1.0\"?>\n<html><body/></html>\n",
            " is not a KVTML file: its outermost element is <html>"},
        {"KVTML 1", "<?xml version=\"1.0\"?>\n<kvtml encoding=\"UTF-8\"><e><o>dog</o><t>inu</t></e></kvtml>\n",
            " is KVTML without a version; the game reads version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string strPath = m_dir.WriteFile("bad.kvtml", c.text);
        EXPECT_EQ(Refusal(strPath), strPath + c.message);
    }
}

TEST_F(KvtmlFileTest, Limits_AreThoseOfEveryWordFile)
{
    // The frame takes 363 bytes and each one-letter entry 157, so three entries make 363 + 3 * 157
    // = 834 bytes, the size named below.
    const std::string strPath = m_dir.WriteFile("three.kvtml", Kvtml(Entry({{0, "a"}}) + Entry({{0, "b"}}) + Entry({{0, "c"}})));
    // The limits are bytes first, then rows. A megabyte is far above the file's size, so here the
    // row limit decides.
    EXPECT_EQ(Refusal(strPath, CWordFileLimits{1 << 20, 2}), strPath + " has 3 rows; a word list holds at most 2");
    EXPECT_EQ(Refusal(strPath, CWordFileLimits{100, 3}), strPath + " is 834 bytes; a word file holds at most 100 bytes");
    // Three rows at a limit of three still load. This comes last because it replaces the old entry
    // that the refusals above check for.
    EXPECT_EQ(Refusal(strPath, CWordFileLimits{1 << 20, 3}), "");
    EXPECT_EQ(m_list.GetCount(), 3);
}

// Entities are refused where they are declared or referred to: a bomb never expands, and nothing
// outside the file is read (the DTD beside it would name the entity "pwned").
TEST_F(KvtmlFileTest, Entities_AreRefusedBeforeTheyCostAnything)
{
    std::string strBomb = "<!DOCTYPE kvtml [\n  <!ENTITY a0 \"lol\">\n";
    // Each entity refers ten times to the one before it, so a9 would expand to 10^9 copies of
    // "lol", about 3 GB of text.
    for (int i = 1; i < 10; ++i) {
        strBomb += "  <!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            strBomb += "&a" + std::to_string(i - 1) + ";";
        strBomb += "\">\n";
    }
    strBomb += "]>\n";
    // The DTD lies in the folder of the file that names it, so a loader that followed the relative
    // reference would find it and x would be defined.
    m_dir.WriteFile("evil.dtd", "<!ENTITY x \"pwned\">\n");
    struct Case {
        const char* reason;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a billion laughs", Kvtml(Entry({{0, "&a9;"}}), strBomb),
            " cannot be read: line 3: the entity a0 is declared; entities are not read"},
        {"an external entity", Kvtml(Entry({{0, "&x;"}}), "<!DOCTYPE kvtml [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"),
            " cannot be read: line 2: the entity x is declared; entities are not read"},
        {"a parameter entity fetching a DTD", Kvtml(Entry({{0, "&x;"}}), "<!DOCTYPE kvtml [<!ENTITY % p SYSTEM \"evil.dtd\"> %p;]>\n"),
            " cannot be read: line 2: the entity p is declared; entities are not read"},
        {"an entity of an external DTD, which is not read", Kvtml(Entry({{0, "&x;"}}), "<!DOCTYPE kvtml SYSTEM \"evil.dtd\">\n"),
            " cannot be read: line 9: Entity 'x' not defined"},
        {"an entity declared nowhere", Kvtml(Entry({{0, "&x;"}})), " cannot be read: line 8: Entity 'x' not defined"},
    };
    // Taken after the case texts are built, so that their memory is not counted as growth.
    const long nBefore = PeakResidentKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string strPath = m_dir.WriteFile("entities.kvtml", c.text);
        EXPECT_EQ(Refusal(strPath), strPath + c.message);
    }
    // 16 MiB leaves room for ordinary parsing but not for the gigabytes of an expanded a9.
    EXPECT_LT(PeakResidentKilobytes() - nBefore, 16L * 1024) << "kilobytes of peak growth";
}

} // namespace
