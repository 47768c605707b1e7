// Tests of CWordList::LoadWordList: path or dialog, row to entry, row limits, and loads that change nothing.
#include "words/WordList.h"

#include "core/File.h"
#include "core/DialogServices.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string Repeat(const std::string& strLine, std::size_t nTimes)
{
    std::string text;
    text.reserve(strLine.size() * nTimes);
    for (std::size_t i = 0; i < nTimes; ++i)
        text += strLine;
    return text;
}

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
    ASSERT_EQ(m_list.GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const std::string n = std::to_string(i);
        const CWordEntry* pEntry = m_list.GetAt(i);
        EXPECT_EQ(pEntry->GetText2(), CString("c0-" + n));
        EXPECT_EQ(pEntry->GetText1(), CString("c1-" + n));
        EXPECT_EQ(pEntry->GetText4(), CString("c2-" + n));
        EXPECT_EQ(pEntry->GetText5(), CString("c3-" + n));
        EXPECT_EQ(pEntry->GetText6(), CString("c4-" + n));
    }
}

// A dealt card holds no copy of its text: every text given out shares the file's one buffer, which
// lives on while any of them does.
TEST_F(LoadWordListTest, TextsGivenOut_ShareTheLoadedTextAndOutliveTheList)
{
    const std::string strLong(100'000, 'w');
    const std::string strPath = m_dir.WriteFile("long.csv", "dog,inu\r\n" + strLong + ",x,y\nlast,cell");
    m_list.LoadWordList(CString(strPath), 0);
    ASSERT_EQ(m_list.GetCount(), 3);

    const CString strFirst = m_list.GetAt(1)->GetText2();
    EXPECT_EQ(m_list.GetAt(1)->GetText2().GetString(), strFirst.GetString()) << "a second copy was made";
    const CString strInu = m_list.GetAt(0)->GetText1();
    const CString strCell = m_list.GetAt(2)->GetText1();
    EXPECT_EQ(m_list.GetAt(0)->GetText1().GetString(), strInu.GetString()) << "a cell before a CR LF";
    m_list.Clear();
    EXPECT_EQ(strFirst, CString(strLong));
    EXPECT_EQ(strInu, CString("inu"));
    EXPECT_EQ(strCell, CString("cell"));
}

// The entries only see the list's text: whatever replaces the list, the texts given out before stay
// as they were, every column of every kind of row.
TEST_F(LoadWordListTest, TextsGivenOut_StayAsTheyWereWhenTheListIsReplaced)
{
    const std::string strText = "dog,inu,c2,c3,c4,c5\r\n,,\none\n\n" + std::string(70'000, 'w') + ",x\nlast,cell";
    const std::string strPath = m_dir.WriteFile("first.csv", strText);
    const std::string strOther = m_dir.WriteFile("other.csv", "cat,neko\n");
    struct Case {
        const char* why;
        std::function<void(CWordList&)> replace;
    } cases[] = {
        {"another file loaded over it", [&](CWordList& list) { list.LoadWordList(CString(strOther), 0); }},
        {"the same file, rewritten, loaded again", [&](CWordList& list) {
             m_dir.WriteFile("first.csv", std::string(strText.size(), 'z'));
             list.LoadWordList(CString(strPath), 0);
         }},
        {"emptied", [](CWordList& list) { list.RemoveAllEntries(); }},
        {"a row added, which may move the entries", [](CWordList& list) { list.AddEntry("a", "b", "c", "d", "e"); }},
        {"destroyed", [](CWordList& list) { list.~CWordList(); new (&list) CWordList(); }},
    };
    const std::vector<std::vector<std::string>> expected{{"inu", "dog", "c2", "c3", "c4"}, {"", "", "", "", ""},
        {"", "one", "", "", ""}, {"", "", "", "", ""}, {"x", std::string(70'000, 'w'), "", "", ""},
        {"cell", "last", "", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_dir.WriteFile("first.csv", strText);
        m_list.LoadWordList(CString(strPath), 0);
        ASSERT_EQ(m_list.GetCount(), static_cast<int>(expected.size()));
        std::vector<std::vector<CString>> given;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            const CWordEntry* pEntry = m_list.GetAt(i);
            given.push_back({pEntry->GetText1(), pEntry->GetText2(), pEntry->GetText4(), pEntry->GetText5(),
                pEntry->GetText6()});
        }
        c.replace(m_list);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            for (std::size_t k = 0; k < expected[i].size(); ++k) {
                EXPECT_EQ(given[i][k].GetStdString(), expected[i][k]) << "row " << i << ", text " << k;
                EXPECT_EQ(given[i][k].GetString()[given[i][k].GetLength()], '\0') << "row " << i << ", text " << k;
            }
        }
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
    EXPECT_EQ(request.strFilter,
        CString("CsvFiles(*.csv)|*.csv|Word lists (*.csv *.tsv *.txt *.kvtml)|*.csv;*.tsv;*.txt;*.kvtml|AllFiles(*.*)|*.*||"));
    EXPECT_EQ(request.pParentWnd, nullptr);
    EXPECT_EQ(ReadPairs(m_list), (Pairs{{"dog", "\xE7\x8A\xAC"}, {"cat", "\xE7\x8C\xAB"}}));
    EXPECT_EQ(m_list.m_strPath, CString(strPath));
}

TEST_F(LoadWordListTest, WhenThePlayerCancels_LeavesEntriesAndPathAsTheyWere)
{
    struct Case {
        const char* reason;
        std::string path;
        bool bBackend;
    };
    const Case cases[] = {
        {"the player cancels", "", true},
        {"no dialog is available", "", false},
        {"a missing path asks, and the player cancels", m_dir.Path() + "/missing.csv", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::optional<CScriptedDialog> dialog;
        if (c.bBackend)
            dialog.emplace(std::nullopt);
        EXPECT_TRUE(m_list.LoadWordList(CString(c.path), 0));
        if (dialog) {
            EXPECT_EQ(dialog->m_requests.size(), 1U);
        }
        ExpectUnchanged();
    }
}

TEST_F(LoadWordListTest, WhenTheFileCannotBeOpened_ThrowsTheSystemsReasonAndChangesNothing)
{
    const std::string strPipe = m_dir.Path() + "/pipe.csv";
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    struct Case {
        const char* reason;
        std::string path;
        std::optional<CString> answer;
        int nCause;
    };
    const Case cases[] = {
        {"a directory exists, so no dialog, but does not open", m_dir.Path(), std::nullopt, EISDIR},
        {"a pipe exists but is no file, and must not hang", strPipe, std::nullopt, EINVAL},
        {"a device is no file either, and is not even opened", "/dev/null", std::nullopt, EINVAL},
        {"the dialog answers a directory", "", CString(m_dir.Path()), EISDIR},
        {"the chosen file vanished before the open", "", CString(m_dir.Path() + "/gone.csv"), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CScriptedDialog dialog(c.answer);
        try {
            m_list.LoadWordList(CString(c.path), 0);
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.nCause);
            const std::string strMessage = e.GetErrorMessage().GetStdString();
            // What is no file is named as such, not by the system's "Invalid argument".
            const std::string strWhy = c.nCause == EINVAL ? " is not a regular file" : std::strerror(c.nCause);
            EXPECT_NE(strMessage.find(strWhy), std::string::npos) << strMessage;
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

// A file whose reads give what a test wants, and that counts them.
class CScriptedFile : public CStdioFile {
public:
    // Reads give at most nBytesBeforeError bytes in all; the next one fails with EIO.
    explicit CScriptedFile(std::size_t nBytesBeforeError = SIZE_MAX) : m_nBytesLeft(nBytesBeforeError) {}

    int m_nReads = 0;

protected:
    ssize_t ReadRaw(void* pBuffer, std::size_t nCount) override
    {
        ++m_nReads;
        if (m_nBytesLeft == 0) {
            errno = EIO;
            return -1;
        }
        const ssize_t n = CStdioFile::ReadRaw(pBuffer, std::min(nCount, m_nBytesLeft));
        m_nBytesLeft -= static_cast<std::size_t>(std::max<ssize_t>(n, 0));
        return n;
    }

private:
    std::size_t m_nBytesLeft;
};

TEST_F(LoadWordListTest, WhenAReadFailsHalfway_ThrowsTheSystemsReasonAndLeavesTheListUnchanged)
{
    const std::string strPath = m_dir.WriteFile("words.csv", "dog,inu\ncat,neko\nbird,tori\n");
    CScriptedFile file(10);
    try {
        m_list.LoadFromFile(file, CString(strPath), 0, CWordFileLimits{});
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, EIO);
        EXPECT_EQ(e.m_strFileName, CString(strPath));
    }
    EXPECT_EQ(file.m_nReads, 2);
    ExpectUnchanged();
}

// Each limit just reached loads; just passed, the file is refused after one read at most, saying which
// limit it passed, and the list stays as it was.
TEST_F(LoadWordListTest, Limits_JustUnderLoadsAndJustOverIsRefusedWithTheLimitNamed)
{
    // Lines of 128 bytes: 64 MiB in half a million rows.
    const std::string strFullSize = Repeat(std::string(125, 'w') + ",x\n", 1 << 19);
    struct Case {
        const char* reason;
        std::string text;
        int nEntries;  // -1: refused
        const char* message;
        int nReads;
    };
    const Case cases[] = {
        {"a million rows", Repeat("a\n", 1'000'000), 1'000'000, nullptr, 2},
        {"one row more, counted once the file is read to its end", Repeat("a\n", 1'000'001), -1,
            " has 1 000 001 rows; a word list holds at most 1 000 000", 2},
        {"a last line without a line end is a row too", std::string(1'000'000, '\n') + "x", -1,
            " has 1 000 001 rows; a word list holds at most 1 000 000", 2},
        {"64 MiB", strFullSize, 1 << 19, nullptr, 2},
        {"one byte more, refused before any read", strFullSize + "x", -1,
            " is 67 108 865 bytes; a word file holds at most 64 MiB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Preload();
        const std::string strPath = m_dir.WriteFile("limit.csv", c.text);
        CScriptedFile file;
        if (c.nEntries >= 0) {
            m_list.LoadFromFile(file, CString(strPath), 0, CWordFileLimits{});
            EXPECT_EQ(m_list.GetCount(), c.nEntries);
            EXPECT_EQ(m_list.m_strPath, CString(strPath));
        } else {
            try {
                m_list.LoadFromFile(file, CString(strPath), 0, CWordFileLimits{});
                ADD_FAILURE() << "not refused";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.GetErrorMessage(), CString(strPath + c.message));
            }
            ExpectUnchanged();
        }
        // The last read of an accepted file is the one that finds its end.
        EXPECT_LE(file.m_nReads, c.nReads);
    }
}

TEST_F(LoadWordListTest, Encodings_AreDecidedOnceForTheWholeFile)
{
    const std::string kNeko = "\xE7\x8C\xAB";                  // 猫
    const std::string kHalfWidthNeko = "\xEF\xBE\x88\xEF\xBD\xBA"; // ﾈｺ
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        const char* reason;
        std::string text;
        Pairs expected;
    };
    const Case cases[] = {
        {"UTF-8 with accents and kanji is unchanged", "caf\xC3\xA9,\xE6\x97\xA5\xE6\x9C\xAC\n" "cat," + kNeko + "\n",
            {{"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"}, {"cat", kNeko}}},
        // C8 BA alone is valid UTF-8 (U+023A); the kanji's bytes are not, so the whole file is Shift-JIS.
        {"half-width katakana that happen to be UTF-8 are Shift-JIS in a Shift-JIS file",
            "cat,\xC8\xBA\r\ncat,\x94\x4C\r\n", {{"cat", kHalfWidthNeko}, {"cat", kNeko}}},
        {"half-width katakana that are not UTF-8", "\xC5\xBD,\x94\x4C\n",
            {{"\xEF\xBE\x85\xEF\xBD\xBD", kNeko}}},
        {"an undecodable byte shows U+FFFD and the rest decodes", "\xFF,\x94\x4C\n", {{kReplacement, kNeko}}},
        {"a UTF-8 byte-order mark stays in the first cell", "\xEF\xBB\xBF" "cat," + kNeko + "\n",
            {{"\xEF\xBB\xBF" "cat", kNeko}}},
        {"UTF-16 little-endian after its mark", std::string("\xFF\xFE" "c\0a\0t\0,\0\x2B\x73\r\0\n\0", 16),
            {{"cat", kNeko}}},
        {"UTF-16 big-endian after its mark", std::string("\xFE\xFF\0c\0a\0t\0,\x73\x2B\0\n", 14), {{"cat", kNeko}}},
        {"a Ctrl-Z ends the text before the decision", "cat," + kNeko + "\n\x1A\x94\x4C\n", {{"cat", kNeko}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string strPath = m_dir.WriteFile("encoded.csv", c.text);
        m_list.LoadWordList(CString(strPath), 0);
        EXPECT_EQ(ReadPairs(m_list), c.expected);
    }
}

TEST_F(LoadWordListTest, FilesThatAreNotText_AreRefusedAndSpecialFilesEnd)
{
    const std::string strBinary = m_dir.WriteFile("image.csv", std::string("\x89PNG\r\n\x1A", 7) + std::string(4, '\0'));
    const std::string strNul = m_dir.WriteFile("nul.csv", std::string("dog,inu\ncat\0,neko\n", 18));
    for (const std::string& strPath : {strBinary, strNul}) {
        SCOPED_TRACE(strPath);
        try {
            m_list.LoadWordList(CString(strPath), 0);
            ADD_FAILURE() << "not refused";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.GetErrorMessage(), CString(strPath + " is not a text file"));
        }
        ExpectUnchanged();
    }
    // It claims to be a regular file of no bytes and gives zero bytes without end: refused at the first.
    try {
        m_list.LoadWordList("/proc/self/pagemap", 0);
        ADD_FAILURE() << "not refused";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetErrorMessage(), CString("/proc/self/pagemap is not a text file"));
    }
    ExpectUnchanged();
}

// A file that reports a size other than what it holds (a file of /proc says 0, a pipe has none, a
// growing file says too little): each is read to its end, up to the limit and one byte past it.
class CMisreportingFile : public CStdioFile {
public:
    // bytes come from the descriptor given (a pipe) or, without one, from the file opened.
    CMisreportingFile(ULONGLONG nReported, int nSourceFd = -1) : m_nReported(nReported), m_nSourceFd(nSourceFd) {}

    ULONGLONG GetLength() const override { return m_nReported; }

protected:
    ssize_t ReadRaw(void* pBuffer, std::size_t nCount) override
    {
        return m_nSourceFd < 0 ? CStdioFile::ReadRaw(pBuffer, nCount) : ::read(m_nSourceFd, pBuffer, nCount);
    }

private:
    ULONGLONG m_nReported;
    int m_nSourceFd;
};

TEST_F(LoadWordListTest, Reads_GoToTheEndWhateverSizeTheFileReports)
{
    constexpr ULONGLONG kLimit = 1000;
    const std::string strAtLimit = Repeat("dog,inu\n", 125);
    struct Case {
        const char* reason;
        std::string text;
        ULONGLONG nReported;
        int nEntries;  // -1: refused
    };
    const Case cases[] = {
        {"reports 0 and holds two rows, as /proc files do", "dog,inu\ncat,neko\n", 0, 2},
        {"reports less than it holds, as a growing file does", "dog,inu\ncat,neko\nbird,tori\n", 5, 3},
        {"reports 0 and holds exactly the limit", strAtLimit, 0, 125},
        {"reports 0 and holds one byte more than the limit", strAtLimit + "x", 0, -1},
        {"reports the limit and holds one byte more", strAtLimit + "x", kLimit, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Preload();
        const std::string strPath = m_dir.WriteFile("misreported.csv", c.text);
        CMisreportingFile file(c.nReported);
        if (c.nEntries < 0) {
            try {
                m_list.LoadFromFile(file, CString(strPath), 0, CWordFileLimits{kLimit});
                ADD_FAILURE() << "not refused";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.GetErrorMessage(), CString(strPath + " is 1 001 bytes; a word file holds at most 1 000 bytes"));
            }
            ExpectUnchanged();
            continue;
        }
        m_list.LoadFromFile(file, CString(strPath), 0, CWordFileLimits{kLimit});
        EXPECT_EQ(m_list.GetCount(), c.nEntries);
        EXPECT_EQ(m_list.GetAt(c.nEntries - 1)->GetText2().IsEmpty(), FALSE);
    }

    // A pipe has no size at all: the file opened is empty, its bytes come through a pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
        const std::string strText = "dog,inu\ncat,neko\n";
        EXPECT_EQ(::write(fds[1], strText.data(), strText.size()), static_cast<ssize_t>(strText.size()));
        ::close(fds[1]);
    });
    CMisreportingFile piped(0, fds[0]);
    m_list.LoadFromFile(piped, CString(m_dir.WriteFile("empty.csv", "")), 0, CWordFileLimits{});
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ(ReadPairs(m_list), (Pairs{{"dog", "inu"}, {"cat", "neko"}}));

    // Files of /proc: one that holds text loads it; one that cannot be read is the read error.
    m_list.LoadWordList("/proc/self/status", 0);
    ASSERT_GT(m_list.GetCount(), 5);
    EXPECT_EQ(m_list.GetAt(0)->GetText2().Mid(0, 5), CString("Name:"));
    Preload();
    try {
        m_list.LoadWordList("/proc/self/mem", 0);
        ADD_FAILURE() << "no read error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, EIO);
        EXPECT_EQ(e.m_strFileName, CString("/proc/self/mem"));
    }
    ExpectUnchanged();
}

// UTF-16 little-endian with its mark, as a spreadsheet saves "Unicode text".
std::string Utf16LittleEndian(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Cells are found eight bytes at a time and a long one by memchr: every length around those steps,
// with the next separator just inside or outside the line, and the text's end right after a cell.
TEST_F(LoadWordListTest, Cells_OfEveryLengthAroundTheScansStepsAreCutWhereTheirSeparatorIs)
{
    for (const char* pszEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(*pszEnd == '\r' ? "CR LF" : "LF");
        std::string strText;
        std::vector<std::vector<std::string>> expected;
        for (std::size_t nLength : {0, 1, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 34, 40, 41, 70}) {
            const std::string strFirst(nLength, 'a');
            const std::string strSecond(nLength % 9, 'b');
            strText += strFirst + "," + strSecond + "," + std::string(nLength % 3, 'c') + pszEnd;
            // The next line starts with a comma, so that a scan past the line's end would find one.
            strText += std::string(",next") + pszEnd;
            expected.push_back({strSecond, strFirst, std::string(nLength % 3, 'c')});
            expected.push_back({"next", "", ""});
        }
        // The text's end right after a short cell.
        strText += "last,x";
        expected.push_back({"x", "last", ""});
        m_list.LoadWordList(CString(m_dir.WriteFile("lengths.csv", strText)), 0);
        ASSERT_EQ(m_list.GetCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const CWordEntry* pEntry = m_list.GetAt(static_cast<int>(i));
            EXPECT_EQ((std::vector<std::string>{pEntry->GetText1().GetStdString(), pEntry->GetText2().GetStdString(),
                          pEntry->GetText4().GetStdString()}),
                expected[i])
                << "row " << i;
        }
    }
}

// One separator for the whole file: named by a header line, by a .tsv or .tab name, the tab or the
// semicolon in a file without a comma, and the comma unless its counts are ragged where those of the
// tab (or semicolon) line up.
TEST_F(LoadWordListTest, Separators_AreDecidedOnceForTheWholeFile)
{
    const std::string kInu = "\xE7\x8A\xAC";
    const std::string strFlashcards = "dog\tle chien, un chien\ncat\tle chat\nbird\tl'oiseau\nfish\tle poisson\n"
                                      "horse\tle cheval\n";
    const Pairs flashcards{{"dog", "le chien, un chien"}, {"cat", "le chat"}, {"bird", "l'oiseau"},
        {"fish", "le poisson"}, {"horse", "le cheval"}};
    struct Case {
        const char* reason;
        const char* name;
        std::string text;
        Pairs expected;
    };
    const Case cases[] = {
        {"Excel's Unicode text: UTF-16 with tabs", "unicode.txt", Utf16LittleEndian(u"dog\t\u72AC\t3\r\ncat\t\u732B\r\n"),
            {{"dog", kInu}, {"cat", "\xE7\x8C\xAB"}}},
        {"a semicolon CSV", "words.csv", "dog;inu;x\ncat;neko\n", {{"dog", "inu"}, {"cat", "neko"}}},
        {"without a comma, tabs win over semicolons, which stay text", "words.csv", "a;b\tc\nd\te;f\n",
            {{"a;b", "c"}, {"d", "e;f"}}},
        {"without a comma, a tab in a row never dealt still decides", "words.csv", "dog;inu\ncat;neko\nx\ty\n",
            {{"dog;inu", ""}, {"cat;neko", ""}, {"x", "y"}}},
        {"a header line names the separator, whatever the file holds", "export.txt", "#separator:Semicolon\na;b,c\nd;e\n",
            {{"a", "b,c"}, {"d", "e"}}},
        {"a five-row .tsv with one comma is cut at its tabs", "french.tsv", strFlashcards, flashcards},
        {"so is a .tab file", "french.TAB", strFlashcards, flashcards},
        {"the same rows in a .txt: the comma is ragged, the tabs line up", "french.txt", strFlashcards, flashcards},
        {"a comma CSV whose commas line up stays comma, its tab text", "words.csv", "dog,in\tu\ncat,neko\n",
            {{"dog", "in\tu"}, {"cat", "neko"}}},
        {"a ragged comma file where no other separator lines up stays comma", "words.csv", "a,b\nc\td\ne,f,g\n",
            {{"a", "b"}, {"c\td", ""}, {"e", "f"}}},
        {"tabs missing from a row leave a ragged comma file at its commas", "words.csv", "dog\tinu\ncat\tneko\nx,y\n",
            {{"dog\tinu", ""}, {"cat\tneko", ""}, {"x", "y"}}},
        // Until the separators were counted, this file was cut at its one comma.
        {"ragged commas give way to semicolons that line up", "words.csv", "dog;inu\n;,\n", {{"dog", "inu"}, {"", ","}}},
        {"a comma inside a quoted field is not counted", "words.csv", "dog\t\"le chien, un chien\"\ncat\tle chat\n",
            {{"dog", "le chien, un chien"}, {"cat", "le chat"}}},
        {"a comma after a Ctrl-Z is not in the text", "words.csv", "dog;inu\n\x1A,\n", {{"dog", "inu"}}},
        {"neither: one cell a line", "words.csv", "dog inu\n", {{"dog inu", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        m_list.LoadWordList(CString(m_dir.WriteFile(c.name, c.text)), 0);
        EXPECT_EQ(ReadPairs(m_list), c.expected);
    }
}

// What spreadsheets and flashcard programs write: quoted fields and an export's header lines, the
// texts as the cards show them.
TEST_F(LoadWordListTest, QuotesAndFlashcardExports_GiveTheTextsTheCardsShow)
{
    struct Case {
        const char* reason;
        std::string text;
        Pairs expected;
    };
    const Case cases[] = {
        {"a spreadsheet's CSV", "apprendre,\"to learn, to teach\"\r\nvoir,\"to see\"\r\n",
            {{"apprendre", "to learn, to teach"}, {"voir", "to see"}}},
        {"a line break and a doubled quote inside quotes", "a,\"one\nand \"\"two\"\"\"\nb,c\n",
            {{"a", "one\nand \"two\""}, {"b", "c"}}},
        {"an opening quote never closed reads the old way", "\"dog,inu\ncat,neko\n", {{"\"dog", "inu"}, {"cat", "neko"}}},
        {"an export with markup", "#separator:tab\n#html:true\ndog\t<b>le chien</b>&nbsp;<i>m.</i>\n"
            "to go\taller<br>partir\nsmall\t<div>petit</div><div>&lt;3 &amp; &#233;&#x2764;</div>\n",
            {{"dog", "le chien\xC2\xA0m."}, {"to go", "aller\npartir"}, {"small", "petit\n<3 & \xC3\xA9\xE2\x9D\xA4"}}},
        {"an entity for a control character, or none at all, stays as written", "#html:true\n"
            "a,&#0;&#26;&#xD800;&bogus;&amp\n", {{"a", "&#0;&#26;&#xD800;&bogus;&amp"}}},
        {"without #html:true markup is text", "#separator:tab\n#html:false\ndog\t<b>chien</b>\n", {{"dog", "<b>chien</b>"}}},
        {"the guid, note type, deck and tags columns are skipped", "#separator:Pipe\n#guid column:1\n"
            "#notetype column:2\n#deck column:3\n#tags column:6\nid1|Basic|French|dog|le chien|animal\n",
            {{"dog", "le chien"}}},
        {"a comment line that is no setting is a row", "#dogs and cats\ndog,chien\n", {{"#dogs and cats", ""}, {"dog", "chien"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        m_list.LoadWordList(CString(m_dir.WriteFile("export.txt", c.text)), 0);
        EXPECT_EQ(ReadPairs(m_list), c.expected);
    }
}

// A Western spreadsheet's CSV, and a file that shows U+FFFD, which says so on standard error once.
TEST_F(LoadWordListTest, Encodings_WesternFilesAreWindows1252AndReplacementsAreReportedOnce)
{
    const std::string strPath = m_dir.WriteFile("french.csv", "forest,for\xEAt\ncoffee,caf\xE9\nboy,gar\xE7on\n");
    testing::internal::CaptureStderr();
    m_list.LoadWordList(CString(strPath), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadPairs(m_list), (Pairs{{"forest", "for\xC3\xAAt"}, {"coffee", "caf\xC3\xA9"}, {"boy", "gar\xC3\xA7on"}}));

    const std::string strStray = m_dir.WriteFile("stray.csv", "cat,\xE7\x8C\xAB\ndog,\xE7\x8A\xAC\n\xFF,\xFE\n");
    testing::internal::CaptureStderr();
    m_list.LoadWordList(CString(strStray), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "twinflip: " + strStray + ": 2 bytes are no character in UTF-8 and show as U+FFFD\n");
}

// The shipped samples, with a stray byte put in at either end: a byte cannot turn the decision that
// the rest of the file makes. Rows of the sample are repeated to 205, as a long list is.
TEST_F(LoadWordListTest, Encodings_AStrayByteCannotTurnTheDecision)
{
    const std::string strDir = TWINFLIP_SAMPLES_DIR;
    auto read = [](const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string strUtf8 = read(strDir + "/animals-en-ja.utf8.csv");
    const std::string strShiftJis = read(strDir + "/animals-en-ja.sjis.csv");
    CWordList sample;
    sample.LoadWordList(CString(strDir + "/animals-en-ja.utf8.csv"), 0);
    const Pairs samplePairs = ReadPairs(sample);
    ASSERT_EQ(samplePairs.size(), 18U);
    const std::string kReplacement = "\xEF\xBF\xBD";
    auto longList = [&](const std::string& strSample) {
        std::string strText;
        Pairs pairs;
        while (pairs.size() + samplePairs.size() <= 205) {
            strText += strSample;
            pairs.insert(pairs.end(), samplePairs.begin(), samplePairs.end());
        }
        return std::pair{strText, pairs};
    };
    auto [strLongUtf8, longPairs] = longList(strUtf8);
    auto [strLongShiftJis, longShiftJisPairs] = longList(strShiftJis);
    auto with = [](Pairs pairs, std::pair<std::string, std::string> last) {
        pairs.push_back(std::move(last));
        return pairs;
    };
    Pairs strayFirst = samplePairs;
    strayFirst[0].first = kReplacement + strayFirst[0].first;
    struct Case {
        const char* reason;
        std::string text;
        Pairs expected;
    };
    const Case cases[] = {
        {"UTF-8, with a Latin-1 byte in a last row that is never dealt", strLongUtf8 + "caf\xE9,coffee\n",
            with(longPairs, {"caf" + kReplacement, "coffee"})},
        {"UTF-8, with a stray byte before its first row", "\xE9" + strUtf8, strayFirst},
        {"UTF-8, with half a character cut off at its end", strUtf8 + "fox,\xE7\x8B", with(samplePairs, {"fox", kReplacement + kReplacement})},
        {"Shift-JIS, with a Latin-1 byte in its last row", strLongShiftJis + "caf\xE9,coffee\n",
            with(longShiftJisPairs, {"caf" + kReplacement, "coffee"})},
        {"Shift-JIS whose half-width katakana look like UTF-8, clean Shift-JIS all the same",
            "\xC8\xBA\xC8\xBA,\x94\x4C\n", {{"\xEF\xBE\x88\xEF\xBD\xBA\xEF\xBE\x88\xEF\xBD\xBA", "\xE7\x8C\xAB"}}},
        {"Shift-JIS that is valid UTF-8 by accident is read as the UTF-8 it is", "neko,\xC8\xBA\n",
            {{"neko", "\xC8\xBA"}}},
        {"pure ASCII", "dog,inu\n", {{"dog", "inu"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        m_list.LoadWordList(CString(m_dir.WriteFile("stray.csv", c.text)), 0);
        EXPECT_EQ(ReadPairs(m_list), c.expected);
    }
}

// The shipped samples are one list in two encodings: same rows, English first, no header, and the
// same texts once loaded.
TEST_F(LoadWordListTest, Samples_GiveTheSamePairsInUtf8AndShiftJis)
{
    const std::string strDir = TWINFLIP_SAMPLES_DIR;
    CWordList utf8;
    CWordList shiftJis;
    utf8.LoadWordList(CString(strDir + "/animals-en-ja.utf8.csv"), 0);
    shiftJis.LoadWordList(CString(strDir + "/animals-en-ja.sjis.csv"), 0);

    const Pairs utf8Pairs = ReadPairs(utf8);
    ASSERT_EQ(utf8Pairs.size(), 18U);
    EXPECT_EQ(ReadPairs(shiftJis), utf8Pairs);
    EXPECT_EQ(utf8Pairs[0], (std::pair<std::string, std::string>{"dog", "\xE7\x8A\xAC"}));
}

} // namespace
