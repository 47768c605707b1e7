// Tests of CWordList::LoadWordList: path or dialog, row to entry, row limits, and loads that change nothing.
#include "words/WordList.h"

#include "core/File.h"
#include "core/DialogServices.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Column 0 and column 1 of each entry, as the deal puts them on a pair's two cards.
Pairs ReadPairs(CWordList& list)
{
    Pairs pairs;
    for (int i = 0; list.GetAt(i); ++i)
        pairs.emplace_back(list.GetAt(i)->GetText2().GetStdString(), list.GetAt(i)->GetText1().GetStdString());
    return pairs;
}

// Installs a dialog backend that gives one answer and remembers what it was asked.
class CScriptedDialog {
public:
    explicit CScriptedDialog(std::optional<CString> answer)
    {
        DialogBackends backends = AfxGetDialogBackends();
        backends.fileDialog = [this, answer](const CFileDialog::Request& request) {
            m_requests.push_back(request);
            return answer;
        };
        m_previous = AfxInstallDialogBackends(std::move(backends));
    }
    CScriptedDialog(const CScriptedDialog&) = delete;
    CScriptedDialog& operator=(const CScriptedDialog&) = delete;
    ~CScriptedDialog() { AfxInstallDialogBackends(std::move(m_previous)); }

    std::vector<CFileDialog::Request> m_requests;

private:
    DialogBackends m_previous;
};

class LoadWordListTest : public testing::Test {
protected:
    void SetUp() override { Preload(); }

    // Six entries and a path from an earlier load.
    void Preload()
    {
        m_list.Clear();
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i);
            m_list.AddEntry(CString("old-b" + n), CString("old-a" + n), "", "", "");
        }
        m_list.m_strPath = "/old/words.csv";
        m_oldPairs = ReadPairs(m_list);
    }

    void ExpectUnchanged()
    {
        EXPECT_EQ(ReadPairs(m_list), m_oldPairs);
        EXPECT_EQ(m_list.m_strPath, CString("/old/words.csv"));
    }

    CTempDir m_dir;
    CWordList m_list;
    Pairs m_oldPairs;
};

TEST_F(LoadWordListTest, WithAnExistingPath_ReadsItWithoutTheDialogOneEntryPerRow)
{
    CScriptedDialog dialog(std::nullopt);
    std::string strText;
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        strText += "c0-" + n + ",c1-" + n + ",c2-" + n + ",c3-" + n + ",c4-" + n + ",c5-" + n + "\n";
    }
    const std::string strPath = m_dir.WriteFile("seven.csv", strText);

    EXPECT_TRUE(m_list.LoadWordList(CString(strPath), 0));

    EXPECT_TRUE(dialog.m_requests.empty());
    EXPECT_EQ(m_list.m_strPath, CString(strPath));
    ASSERT_EQ(m_list.m_Entries.GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        const CWordEntry* pEntry = m_list.GetAt(i);
        EXPECT_EQ(pEntry->GetText2(), CString("c0-" + n));
        EXPECT_EQ(pEntry->GetText1(), CString("c1-" + n));
        EXPECT_EQ(pEntry->m_strText4, CString("c2-" + n));
        EXPECT_EQ(pEntry->m_strText5, CString("c3-" + n));
        EXPECT_EQ(pEntry->m_strText6, CString("c4-" + n));
        EXPECT_TRUE(pEntry->m_strText3.IsEmpty());
    }
}

TEST_F(LoadWordListTest, WithAnEmptyPath_AsksTheOpenDialogAndLoadsTheChosenFile)
{
    const std::string strPath = m_dir.WriteFile("animals.csv", "dog,\x8C\xA2\ncat,\x94\x4C\n");
    CScriptedDialog dialog{CString(strPath)};

    EXPECT_TRUE(m_list.LoadWordList("", 0));

    ASSERT_EQ(dialog.m_requests.size(), 1U);
    const CFileDialog::Request& request = dialog.m_requests[0];
    EXPECT_TRUE(request.bOpenFileDialog);
    EXPECT_EQ(request.strDefExt, CString("*"));
    EXPECT_EQ(request.strFileName, CString("*.*"));
    EXPECT_EQ(request.dwFlags, 0x1004U);
    EXPECT_EQ(request.strFilter, CString("CsvFiles(*.csv)|*.csv|AllFiles(*.*)|*.*||"));
    EXPECT_EQ(request.pParentWnd, nullptr);
    EXPECT_EQ(ReadPairs(m_list), (Pairs{{"dog", "\x8C\xA2"}, {"cat", "\x94\x4C"}}));
    EXPECT_EQ(m_list.m_strPath, CString(strPath));
}

TEST_F(LoadWordListTest, WhenNothingCanBeRead_LeavesEntriesAndPathAsTheyWere)
{
    const std::string strPipe = m_dir.Path() + "/pipe.csv";
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    struct Case {
        const char* reason;
        std::string path;
        bool bBackend;
        std::optional<CString> answer;
        bool bAsksDialog;
    };
    const Case cases[] = {
        {"the player cancels", "", true, std::nullopt, true},
        {"no dialog is available", "", false, std::nullopt, false},
        {"a missing path asks, and the player cancels", m_dir.Path() + "/missing.csv", true, std::nullopt, true},
        {"a directory exists, so no dialog, but does not open", m_dir.Path(), true, std::nullopt, false},
        {"a pipe exists but is no file, and must not hang", strPipe, true, std::nullopt, false},
        {"the dialog answers a directory", "", true, CString(m_dir.Path()), true},
        {"the chosen file vanished before the open", "", true, CString(m_dir.Path() + "/gone.csv"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::optional<CScriptedDialog> dialog;
        if (c.bBackend)
            dialog.emplace(c.answer);
        EXPECT_TRUE(m_list.LoadWordList(CString(c.path), 0));
        if (dialog) {
            EXPECT_EQ(dialog->m_requests.size(), c.bAsksDialog ? 1U : 0U);
        }
        ExpectUnchanged();
    }
}

TEST_F(LoadWordListTest, ReplacesEveryOldEntryWithTheRowsOfTheNewFile)
{
    std::string strTen;
    Pairs ten;
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        strTen += "w" + n + ",m" + n + "\n";
        ten.emplace_back("w" + n, "m" + n);
    }
    struct Case {
        const char* reason;
        std::string text;
        int nRowLimit;
        Pairs expected;
    };
    const Case cases[] = {
        {"fewer rows than before leave only the new ones", "x,1\ny,2\nz,3\n", 0, {{"x", "1"}, {"y", "2"}, {"z", "3"}}},
        {"one field per row leaves the partner card empty", "cat\ndog\n", 0, {{"cat", ""}, {"dog", ""}}},
        {"a header row is an entry like any other", "English,Japanese\ncat,neko\n", 0,
            {{"English", "Japanese"}, {"cat", "neko"}}},
        {"an empty line is an entry with empty texts", "a,b\n\nc,d\n", 0, {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"an empty file removes every entry", "", 0, {}},
        {"empty lines only remove every entry", "\n\n\n", 0, {}},
        {"a limit of 3 takes the first three rows", strTen, 3, Pairs(ten.begin(), ten.begin() + 3)},
        {"a negative limit takes every row", strTen, -1, ten},
        {"a limit beyond the rows adds empty entries", "a,b\n", 3, {{"a", "b"}, {"", ""}, {"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Preload();
        const std::string strPath = m_dir.WriteFile("new.csv", c.text);
        EXPECT_TRUE(m_list.LoadWordList(CString(strPath), c.nRowLimit));
        EXPECT_EQ(ReadPairs(m_list), c.expected);
        EXPECT_EQ(m_list.m_strPath, CString(strPath));
    }
}

TEST_F(LoadWordListTest, WhenAReadFails_ThrowsTheSystemsReasonAndLeavesTheListUnchanged)
{
    // Reading this process's memory from address 0 fails with EIO, though the path opens as a file.
    const CString strPath("/proc/self/mem");
    try {
        m_list.LoadWordList(strPath, 0);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, EIO);
        EXPECT_EQ(e.m_strFileName, strPath);
    }
    ExpectUnchanged();
}

// The shipped samples are one list in two encodings: same rows, English first, no header.
TEST_F(LoadWordListTest, Samples_GiveTheSamePairsInUtf8AndShiftJis)
{
    const std::string strDir = TWINFLIP_SAMPLES_DIR;
    CWordList utf8;
    CWordList shiftJis;
    utf8.LoadWordList(CString(strDir + "/animals-en-ja.utf8.csv"), 0);
    shiftJis.LoadWordList(CString(strDir + "/animals-en-ja.sjis.csv"), 0);

    const Pairs utf8Pairs = ReadPairs(utf8);
    const Pairs shiftJisPairs = ReadPairs(shiftJis);
    ASSERT_EQ(utf8Pairs.size(), 18U);
    ASSERT_EQ(shiftJisPairs.size(), utf8Pairs.size());
    for (std::size_t i = 0; i < utf8Pairs.size(); ++i) {
        SCOPED_TRACE(utf8Pairs[i].first);
        EXPECT_EQ(shiftJisPairs[i].first, utf8Pairs[i].first);
        EXPECT_FALSE(utf8Pairs[i].second.empty());
        EXPECT_NE(shiftJisPairs[i].second, utf8Pairs[i].second);
    }
    EXPECT_EQ(utf8Pairs[0], (std::pair<std::string, std::string>{"dog", "\xE7\x8A\xAC"}));
    EXPECT_EQ(shiftJisPairs[0], (std::pair<std::string, std::string>{"dog", "\x8C\xA2"}));
}

} // namespace
